// Start-up: from the fork that execs the program to the last byte of its main screen, for
// the real program on the bundled table and for a program that only enters the alternate
// screen; the median of RUNS runs each, the two taking turns so that a busy machine slows
// both alike. A program given as the argument is measured in place of the real one (to
// compare builds).
#include <cstdio>
#include <string_view>
#include <vector>

#include "support/figures.h"
#include "support/pty_terminal.h"

namespace orbalix::bench {
namespace {

constexpr int RUNS = 20;
constexpr int TIMEOUT_MS = 10000;
constexpr double GOAL_RATIO = 1.5;

// Microseconds until the program's output holds marker; negative when it never did.
double start_us(const char* path, std::string_view marker) {
    const auto started = PtyTerminal::Clock::now();
    const auto terminal = PtyTerminal::start_program(path, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until(marker, TIMEOUT_MS)) return -1.0;
    return std::chrono::duration<double, std::micro>(terminal->taken_at() - started).count();
}

}  // namespace
}  // namespace orbalix::bench

int main(int argc, char** argv) {
    using namespace orbalix::bench;
    const char* program = argc > 1 ? argv[1] : ORBALIX_BINARY;
    std::vector<double> minimal;
    std::vector<double> ours;
    for (int run = 0; run < RUNS; ++run) {
        minimal.push_back(start_us(ALTERNATE_SCREEN_ONLY_BINARY, "\x1b[?1049h"));
        ours.push_back(start_us(program, "\x1b[?2026l"));
        if (minimal.back() < 0 || ours.back() < 0) {
            std::fputs("a program under test did not start\n", stderr);
            return 1;
        }
    }
    const double minimal_median = percentile(minimal, 0.5);
    const double ours_median = percentile(ours, 0.5);
    print_figure("start-up to the alternate screen, minimal program (median of 20)",
                 format_figure("%.0f us", minimal_median));
    print_figure("start-up to the main screen's last byte (median of 20)",
                 format_figure("%.0f us", ours_median));
    const double ratio = ours_median / minimal_median;
    print_figure("start-up, ours / minimal program", format_figure("%.2f", ratio), "<= 1.5",
                 ratio <= GOAL_RATIO);
    return 0;
}
