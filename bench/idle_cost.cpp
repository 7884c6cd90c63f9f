// Idle cost: the processor time the real program uses in IDLE_SECONDS of waiting for a key
// on its main screen, in clock ticks from /proc/PID/stat (user and system time).
#include <unistd.h>

#include <cstdio>

#include "support/figures.h"
#include "support/pty_terminal.h"

namespace {

constexpr int IDLE_SECONDS = 10;

// User plus system ticks of a process, or -1 when they cannot be read.
long cpu_ticks(pid_t pid) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    std::FILE* stat = std::fopen(path, "r");
    if (stat == nullptr) return -1;
    long user = -1;
    long system = -1;
    // Fields 14 and 15; the name in field 2 holds no blanks for this program.
    const int read = std::fscanf(
        stat, "%*d %*s %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %ld %ld", &user, &system);
    std::fclose(stat);
    return read == 2 ? user + system : -1;
}

}  // namespace

int main() {
    using namespace orbalix::bench;
    const auto terminal = PtyTerminal::start_program(ORBALIX_BINARY, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until("\x1b[?2026l", 10000)) {
        std::fputs("the program under test did not start\n", stderr);
        return 1;
    }
    const long before = cpu_ticks(terminal->pid());
    sleep(IDLE_SECONDS);
    const long after = cpu_ticks(terminal->pid());
    if (before < 0 || after < 0) {
        std::fputs("the program's processor time cannot be read\n", stderr);
        return 1;
    }
    char what[64];
    std::snprintf(what, sizeof what, "idle CPU over %d s waiting for a key", IDLE_SECONDS);
    print_figure(what, format_figure("%.0f ticks", static_cast<double>(after - before)), "0 ticks",
                 after == before);
    return 0;
}
