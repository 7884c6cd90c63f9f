/*
 * Plays one scripted session of the whole program, records the screens it presents, and replays
 * them through the renderer into an emulated terminal for each pairing of terminal name and
 * locale. The frames are recorded once and shared; capabilities, renderer and emulator are made
 * afresh for each pairing. The emulator gets the enter sequence before the first frame, and the
 * frames go in recorded order, because what one frame leaves on the terminal is where the next
 * begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/program.h"
#include "console/key_codes.h"
#include "session/session.h"
#include "support/food_fixtures.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"
#include "support/terminal_environment.h"
#include "terminal/terminal_description.h"
#include "terminal_codec/renderer.h"
#include "vterm_emulator.h"

namespace orbalix {
namespace {

// Every screen a session of the real program presents: foods found by typing and by walking
// the list (far enough that it moves under the highlight), weights, the help, the pages, the
// totals and the exit.
std::vector<Screen> session_frames() {
    TempFolder folder;
    write_file("nutr.dat", food_file_bytes(make_food_table(
                               {"APPLE", "BANANA", "BREAD, RYE", "BREAD, WHITE", "BUTTER",
                                "CHEESE, CHEDDAR", "EGG, BOILED", "MILK, WHOLE", "RICE"})));
    ScriptedPlatform platform;
    platform.type("B");
    for (int i = 0; i < 12; ++i) platform.add_keys({KEY_DOWN});
    for (int i = 0; i < 3; ++i) platform.add_keys({KEY_UP});
    platform.add_keys({KEY_ENTER});
    platform.type("150");
    platform.add_keys({KEY_ENTER, KEY_F1, KEY_ESC});
    platform.type("MI");
    platform.add_keys({KEY_ENTER});
    platform.type("85");
    // Esc leads from the pages to the totals, and the Enter after it is the key that leaves them.
    // F10 and Y come last because they end the program.
    platform.add_keys({KEY_ENTER, KEY_F3, KEY_PGDN, KEY_PGUP, KEY_ESC, KEY_ENTER, KEY_F10, 'Y'});
    auto session = std::make_unique<Session>(platform);
    EXPECT_EQ(run_program(*session).status, 0);
    return platform.frames;
}

TEST(SessionReplay, EveryFrameIsExactOnEachTerminalAsItsDescriptionDescribesIt) {
    const std::vector<Screen> frames = session_frames();
    // The script holds 36 keys. A session that ended early would leave few frames, and the loops
    // below would then pass while proving little.
    ASSERT_GT(frames.size(), 30u);
    for (const char* term : {"xterm-256color", "tmux-256color", "screen-256color",
                             "st-256color", "linux", "xterm"}) {
        for (const char* locale : {"C.UTF-8", "C"}) {
            TerminalCapabilities caps;
            {
                // The null stands for no COLORTERM, so colours come from the description or the
                // name. The capabilities are worked out while env is alive, and nothing else
                // leaves the block.
                const TerminalEnvironment env{nullptr, term, locale};
                caps = capabilities_from_hints(read_terminal_hints());
            }
            const std::string name = std::string{term} + " " + locale;
            Renderer renderer{caps};
            renderer.set_window_columns(SCREEN_COLUMNS);
            VtermEmulator emulator{caps.utf8};
            emulator.feed(Renderer::enter_sequence());
            std::string out;
            bool scrolled = false;
            bool repeated = false;
            for (std::size_t i = 0; i < frames.size(); ++i) {
                renderer.render(frames[i], out);
                emulator.feed(out);
                // Stops at the first wrong frame, since later ones are drawn over it and would
                // differ too.
                ASSERT_TRUE(emulator_shows(emulator, frames[i], caps)) << name << " frame " << i;
                // The r ends the sequence that sets the scrolling band; directly after it comes a
                // scroll by one line, S for up and T for down.
                scrolled = scrolled || out.find("r\x1b[S") != std::string::npos ||
                           out.find("r\x1b[T") != std::string::npos;
                repeated = repeated || out.find("b\x1b") != std::string::npos;
            }
            // On xterm the session is one in which the scrolled band and REP pay.
            if (name == "xterm-256color C.UTF-8") {
                EXPECT_TRUE(scrolled);
                EXPECT_TRUE(repeated);
            }
        }
    }
}

}  // namespace
}  // namespace orbalix
