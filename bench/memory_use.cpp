// Memory: heap allocations made after the main screen is drawn, over the scripted meal
// session typed at the real terminal platform through a pseudo-terminal (counted by a
// replaced allocator in a child of this benchmark that runs the program), and the peak
// resident memory of the real program over the same session.
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "app/program.h"
#include "printer/printer_port.h"
#include "terminal/terminal_platform.h"
#include "support/allocation_counter.h"
#include "support/figures.h"
#include "support/key_script.h"
#include "support/pty_terminal.h"

namespace orbalix::bench {
namespace {

constexpr int FRAME_TIMEOUT_MS = 2000;

// The terminal platform, with counting started at the first wait for a key: by then the
// main screen has been drawn.
class CountingPlatform : public Platform {
public:
    explicit CountingPlatform(Platform& real) : real_{real} {}
    void present(const Screen& screen) override { real_.present(screen); }
    KeyStroke wait_key() override {
        if (!started_) {
            started_ = true;
            start_counting_allocations();
        }
        return real_.wait_key();
    }
    bool keys_waiting() override { return real_.keys_waiting(); }
    void tone(int frequency_hz, int duration_ms) override { real_.tone(frequency_hz, duration_ms); }
    void start_tone(int frequency_hz, int duration_ms) override {
        real_.start_tone(frequency_hz, duration_ms);
    }
    bool printer_open() override { return real_.printer_open(); }
    std::uint8_t printer_put(std::uint8_t byte) override { return real_.printer_put(byte); }
    void printer_close() override { real_.printer_close(); }
    void bell() override { real_.bell(); }

private:
    Platform& real_;
    bool started_ = false;
};

// The program in the child: the count goes back through report_fd.
int run_counted(int report_fd) {
    PrinterPort printer{"/dev/null"};
    const auto terminal = TerminalPlatform::open(printer);
    if (!terminal) return 1;
    CountingPlatform platform{*terminal};
    const auto session = std::make_unique<Session>(platform);
    run_program(*session);
    const AllocationCount count = stop_counting_allocations();
    return write(report_fd, &count, sizeof count) == sizeof count ? 0 : 1;
}

// Types the meal session and the exit at the program, key by key, each after the last
// key's frame.
std::optional<ChildExit> type_session(PtyTerminal& terminal) {
    if (!terminal.read_until("\x1b[?2026l", 10 * FRAME_TIMEOUT_MS)) return std::nullopt;
    std::vector<KeyCode> keys = meal_session();
    for (const KeyCode key : exit_keys()) keys.push_back(key);
    for (const KeyCode key : keys)
        if (!terminal.type(terminal_bytes_of(key, false)) || !terminal.read_frame(FRAME_TIMEOUT_MS))
            return std::nullopt;
    return terminal.wait_for_exit(5000);
}

}  // namespace
}  // namespace orbalix::bench

int main() {
    using namespace orbalix::bench;
    int report[2];
    if (pipe(report) != 0) return 1;
    const auto counted = PtyTerminal::start_function(ORBALIX_DATA_DIR, [&report] {
        close(report[0]);
        return run_counted(report[1]);
    });
    close(report[1]);
    AllocationCount count{};
    if (!counted || !type_session(*counted) ||
        read(report[0], &count, sizeof count) != sizeof count) {
        std::fputs("the counted session did not run through\n", stderr);
        return 1;
    }
    print_figure("heap allocations after the main screen, meal session",
                 format_figure("%.0f", static_cast<double>(count.allocations)) + " (" +
                     format_figure("%.0f bytes", static_cast<double>(count.bytes)) + ")",
                 "0", count.allocations == 0);

    const auto real = PtyTerminal::start_program(ORBALIX_BINARY, ORBALIX_DATA_DIR);
    const std::optional<ChildExit> exit = real ? type_session(*real) : std::nullopt;
    if (!exit) {
        std::fputs("the program under test did not run through the session\n", stderr);
        return 1;
    }
    print_figure("peak resident memory, meal session",
                 format_figure("%.0f KiB", static_cast<double>(exit->peak_rss_kib)));
    return 0;
}
