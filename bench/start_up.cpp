// Start-up: from the fork that execs the program to the last byte of its main screen (the
// frame that holds the key bar's last label, to its closing bracket when it has one), for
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
// The key bar's last label: only the main screen has it.
constexpr std::string_view MAIN_SCREEN_MARK = "Exit";
constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";

// Microseconds until the program's output holds marker, and with frame_end until the end of
// the frame that holds it; negative when it never did.
double start_us(const char* path, std::string_view marker, bool frame_end) {
    const auto started = PtyTerminal::Clock::now();
    const auto terminal = PtyTerminal::start_program(path, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until(marker, TIMEOUT_MS)) return -1.0;
    // A frame left open by the bytes so far ends at its closing bracket; one without brackets
    // is written at once and has arrived whole.
    const std::string& so_far = terminal->taken();
    const std::size_t opened = so_far.rfind(SYNC_BEGIN);
    const std::size_t closed = so_far.rfind(SYNC_END);
    const bool open = opened != std::string::npos && (closed == std::string::npos || closed < opened);
    if (frame_end && open && !terminal->read_until(SYNC_END, TIMEOUT_MS)) return -1.0;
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
        minimal.push_back(start_us(ALTERNATE_SCREEN_ONLY_BINARY, "\x1b[?1049h", false));
        ours.push_back(start_us(program, MAIN_SCREEN_MARK, true));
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
