// Time from a key's bytes reaching the terminal to the end of the frame that answers it.
// A child process holds a pseudo-terminal as its controlling terminal, runs the terminal
// platform with a small echo loop (each key redraws the top row, as the food list redraws
// its rows), and the parent plays the terminal emulator: it types a key, reads until the
// frame's closing synchronized-output bracket, and notes the time. Prints the median and the
// 99th percentile over KEY_COUNT keys.
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/terminal_platform.h"

namespace {

constexpr int KEY_COUNT = 1000;
constexpr std::string_view FRAME_END = "\x1b[?2026l";

using Clock = std::chrono::steady_clock;

// The program side: every key fills row 1 with its character; F10 ends.
int run_echo_loop() {
    const auto platform = orbalix::TerminalPlatform::open();
    if (!platform) return 1;
    orbalix::Console con{*platform};
    for (int n = 0;; ++n) {
        const orbalix::KeyCode key = orbalix::read_key(con);
        if (key == orbalix::KEY_F10) break;
        orbalix::set_attribute(con, n % 2 == 0 ? 0x1F : 0x4E);
        const std::string row(80, static_cast<char>(key & 0xFF));
        orbalix::print_field(con, 1, 1, 80, row);
    }
    return 0;
}

// Reads until the frame end bracket has arrived; false when the child went away.
bool read_frame(int leader, std::string& pending) {
    char chunk[65536];
    for (;;) {
        const std::size_t end = pending.find(FRAME_END);
        if (end != std::string::npos) {
            pending.erase(0, end + FRAME_END.size());
            return true;
        }
        const ssize_t n = read(leader, chunk, sizeof chunk);
        if (n <= 0) return false;
        pending.append(chunk, static_cast<std::size_t>(n));
    }
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1));
    return values[index];
}

}  // namespace

int main() {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int leader = -1;
    const pid_t child = forkpty(&leader, nullptr, nullptr, &size);
    if (child < 0) {
        std::perror("forkpty");
        return 1;
    }
    if (child == 0) return run_echo_loop();

    std::string pending;
    if (!read_frame(leader, pending)) {  // the first full frame
        std::fputs("the program under test did not draw\n", stderr);
        return 1;
    }
    std::vector<double> latencies_us;
    latencies_us.reserve(KEY_COUNT);
    for (int i = 0; i < KEY_COUNT; ++i) {
        const char key = static_cast<char>('a' + i % 26);
        const auto typed = Clock::now();
        if (write(leader, &key, 1) != 1 || !read_frame(leader, pending)) {
            std::fputs("the program under test went away\n", stderr);
            return 1;
        }
        latencies_us.push_back(
            std::chrono::duration<double, std::micro>(Clock::now() - typed).count());
    }
    const char f10[] = "\x1b[21~";
    (void)!write(leader, f10, sizeof f10 - 1);
    int status = 0;
    waitpid(child, &status, 0);
    std::printf("key to frame, %d keys: median %.1f us, 99th percentile %.1f us, worst %.1f us\n",
                KEY_COUNT, percentile(latencies_us, 0.5), percentile(latencies_us, 0.99),
                percentile(latencies_us, 1.0));
    return 0;
}
