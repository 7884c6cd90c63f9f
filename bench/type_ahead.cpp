// Type-ahead: the real program on the bundled table gets a paste of PASTED characters that no
// food name begins with, every one of them refused with the rejected-key cue, and F10 after
// them. Measured: from the first pasted byte to the confirmation box that F10 opens, the
// bells the program rang on the way, and the processor time the program used. A program given as the argument is measured in place
// of the real one (to compare builds).
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "console/key_codes.h"
#include "support/figures.h"
#include "support/key_script.h"
#include "support/pty_terminal.h"

namespace orbalix::bench {
namespace {

constexpr int PASTED = 10000;
// Symbols no food name begins with.
constexpr std::string_view REFUSED = "~#^|{}";
constexpr int START_TIMEOUT_MS = 10000;
// Long enough for a build that waits out every refused key's tone (over 200 s).
constexpr int RUN_TIMEOUT_MS = 600000;
constexpr double GOAL_MS = 1000.0;
constexpr std::string_view SYNC_END = "\x1b[?2026l";
constexpr std::string_view EXIT_BOX = "Sure (Y/N) ?";

std::string pasted_text() {
    std::string text;
    for (int i = 0; i < PASTED; ++i)
        text += REFUSED[static_cast<std::size_t>(i) % REFUSED.size()];
    return text;
}

}  // namespace
}  // namespace orbalix::bench

int main(int argc, char** argv) {
    using namespace orbalix::bench;
    const char* program = argc > 1 ? argv[1] : ORBALIX_BINARY;
    const auto terminal = PtyTerminal::start_program(program, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until(SYNC_END, START_TIMEOUT_MS)) {
        std::fputs("the program did not start\n", stderr);
        return 1;
    }
    terminal->settle(100);  // the rest of start-up's output, so the count below starts clean
    const std::string keys = pasted_text() + terminal_bytes_of(orbalix::KEY_F10, false);
    const auto pasted = PtyTerminal::Clock::now();
    if (!terminal->paste(keys, RUN_TIMEOUT_MS) || !terminal->read_until(EXIT_BOX, RUN_TIMEOUT_MS)) {
        std::fputs("F10 after the paste was not acted on\n", stderr);
        return 1;
    }
    const double ms =
        std::chrono::duration<double, std::milli>(terminal->taken_at() - pasted).count();
    const auto bells = std::count(terminal->taken().begin(), terminal->taken().end(), '\a');
    print_figure("type-ahead, 10,000 pasted refused characters, then F10 to its box",
                 format_figure("%.0f ms", ms), "< 1000 ms", ms < GOAL_MS);
    print_figure("type-ahead, bells rung for those 10,000 characters",
                 format_figure("%.0f", static_cast<double>(bells)));
    const std::optional<ChildExit> ended =
        terminal->type("Y") ? terminal->wait_for_exit(START_TIMEOUT_MS) : std::nullopt;
    if (!ended) {
        std::fputs("the program did not end\n", stderr);
        return 1;
    }
    print_figure("type-ahead, the program's processor time, start to end",
                 format_figure("%.0f ms", ended->cpu_seconds * 1000.0));
    return 0;
}
