// Start-up: from the fork that execs the program to the last byte of its main screen, for
// the real program on the bundled table and for a program that only enters the alternate
// screen; the median of RUNS runs each.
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

// The median time in microseconds until the program's output holds marker.
double median_start_us(const char* path, std::string_view marker) {
    std::vector<double> us;
    for (int run = 0; run < RUNS; ++run) {
        const auto started = PtyTerminal::Clock::now();
        const auto terminal = PtyTerminal::start_program(path, ORBALIX_DATA_DIR);
        if (!terminal || !terminal->read_until(marker, TIMEOUT_MS)) return -1.0;
        us.push_back(
            std::chrono::duration<double, std::micro>(terminal->taken_at() - started).count());
    }
    return percentile(us, 0.5);
}

}  // namespace
}  // namespace orbalix::bench

int main() {
    using namespace orbalix::bench;
    const double minimal = median_start_us(ALTERNATE_SCREEN_ONLY_BINARY, "\x1b[?1049h");
    const double ours = median_start_us(ORBALIX_BINARY, "\x1b[?2026l");
    if (minimal < 0 || ours < 0) {
        std::fputs("a program under test did not start\n", stderr);
        return 1;
    }
    print_figure("start-up to the alternate screen, minimal program (median of 20)",
                 format_figure("%.0f us", minimal));
    print_figure("start-up to the main screen's last byte (median of 20)",
                 format_figure("%.0f us", ours));
    const double ratio = ours / minimal;
    print_figure("start-up, ours / minimal program", format_figure("%.2f", ratio), "<= 1.5",
                 ratio <= GOAL_RATIO);
    return 0;
}
