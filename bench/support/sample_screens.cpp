/*
 * Makes screens for the benchmarks without running a session: the main screen is drawn on a
 * console whose platform discards all output, and the console's screen is then returned.
 * typing_screen starts from that result and changes only the cursor.
 */
#include "support/sample_screens.h"

#include "console/console.h"
#include "console/frame_screens.h"

namespace orbalix::bench {
namespace {

// A machine that shows nothing: the main screen is drawn on its console only.
class SilentPlatform : public Platform {
public:
    void present(const Screen&) override {}
    // Throws rather than waits, since no key could ever arrive.
    KeyStroke wait_key() override { throw InputClosed{"no keys"}; }
    bool keys_waiting() override { return false; }
    void tone(int, int) override {}
    void start_tone(int, int) override {}
    bool printer_open() override { return false; }
    std::uint8_t printer_put(std::uint8_t) override { return 0x08; }
    void printer_close() override {}
};

}  // namespace

Screen main_screen() {
    SilentPlatform platform;
    Console con{platform};
    draw_main_screen(con);
    return con.screen;
}

Screen typing_screen() {
    Screen screen = main_screen();
    screen.cursor_shape = 0x0607;
    screen.cursor_column = 21;
    screen.cursor_row = 9;
    return screen;
}

}  // namespace orbalix::bench
