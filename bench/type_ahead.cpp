// Type-ahead: the real program on the bundled table gets a paste of keys that are each
// refused, and F10 after them: PASTED characters that no food name begins with (each refused
// with the rejected-key cue), and, once the meal holds its 50 entries, ENTERS Enters (each
// refused with the error cue of a full meal). Measured for each: from the first pasted byte to
// the confirmation box that F10 opens, the bells the program rang on the way, and the
// processor time the program used. A program given as the argument is measured in place of
// the real one (to compare builds).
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
constexpr int ENTERS = 2000;
constexpr int MEAL_CAPACITY = 50;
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

// Starts the program, gives it the keys of before (pasted, then waited out), pastes pasted and
// F10, and prints what it took to reach the box; named says what was pasted, counted the same
// in short. False, after a line on standard error, when the program fails to get there.
bool measure(const char* program, std::string_view before, const std::string& pasted,
             const char* named, const char* counted) {
    const auto terminal = PtyTerminal::start_program(program, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until(SYNC_END, START_TIMEOUT_MS)) {
        std::fputs("the program did not start\n", stderr);
        return false;
    }
    if (!before.empty() && !terminal->paste(before, RUN_TIMEOUT_MS)) {
        std::fputs("the keys before the paste were not taken\n", stderr);
        return false;
    }
    terminal->settle(100);  // the rest of start-up's output, so the count below starts clean
    const std::string keys = pasted + terminal_bytes_of(orbalix::KEY_F10, false);
    const auto start = PtyTerminal::Clock::now();
    if (!terminal->paste(keys, RUN_TIMEOUT_MS) || !terminal->read_until(EXIT_BOX, RUN_TIMEOUT_MS)) {
        std::fputs("F10 after the paste was not acted on\n", stderr);
        return false;
    }
    const double ms = std::chrono::duration<double, std::milli>(terminal->taken_at() - start).count();
    const auto bells = std::count(terminal->taken().begin(), terminal->taken().end(), '\a');
    print_figure(std::string("type-ahead, ") + named + ", then F10 to its box",
                 format_figure("%.0f ms", ms), "< 1000 ms", ms < GOAL_MS);
    print_figure(std::string("type-ahead, bells rung for those ") + counted,
                 format_figure("%.0f", static_cast<double>(bells)));
    const std::optional<ChildExit> ended =
        terminal->type("Y") ? terminal->wait_for_exit(START_TIMEOUT_MS) : std::nullopt;
    if (!ended) {
        std::fputs("the program did not end\n", stderr);
        return false;
    }
    print_figure(std::string("type-ahead, the program's processor time, start to end, for ") + counted,
                 format_figure("%.0f ms", ended->cpu_seconds * 1000.0));
    return true;
}

}  // namespace
}  // namespace orbalix::bench

int main(int argc, char** argv) {
    using namespace orbalix::bench;
    const char* program = argc > 1 ? argv[1] : ORBALIX_BINARY;
    std::string full_meal;
    for (int i = 0; i < MEAL_CAPACITY; ++i) full_meal += "a\r1\r";
    const bool refused = measure(program, "", pasted_text(), "10,000 pasted refused characters",
                                 "10,000 characters");
    const bool enters = measure(program, full_meal, std::string(ENTERS, '\r'),
                                "2,000 pasted Enters on a full meal", "2,000 Enters");
    return refused && enters ? 0 : 1;
}
