#include "printer/process_group.h"

#include <signal.h>
#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <cstdint>

#include "clock/monotonic_clock.h"

namespace orbalix {
namespace {

constexpr int STEP_MS = 10;
// The grace a signal handler gives the group before it is killed: the program is ending.
constexpr int SIGNAL_GRACE_MS = 500;

std::atomic<pid_t> recorded_leader{0};
static_assert(std::atomic<pid_t>::is_always_lock_free, "read from a signal handler");

// Reaps the leader if it has ended; true once it is reaped (or was, by another caller).
bool reap(pid_t leader) {
    int status = 0;
    const pid_t ended = waitpid(leader, &status, WNOHANG);
    return ended == leader || (ended < 0 && errno == ECHILD);
}

}  // namespace

void end_process_group(pid_t leader, int grace_ms) {
    if (leader <= 0) return;
    const int saved_errno = errno;
    kill(-leader, SIGTERM);
    // A stopped process acts on SIGTERM only once it is continued.
    kill(-leader, SIGCONT);
    const std::int64_t deadline = monotonic_ms() + grace_ms;
    bool reaped = false;
    for (;;) {
        if (!reaped) reaped = reap(leader);
        if (reaped && kill(-leader, 0) != 0 && errno == ESRCH) break;  // nobody left
        if (monotonic_ms() >= deadline) {
            kill(-leader, SIGKILL);
            while (!reaped) {
                reaped = waitpid(leader, nullptr, 0) == leader || errno != EINTR;
            }
            break;
        }
        sleep_ms(STEP_MS);
    }
    errno = saved_errno;
}

void end_group_on_fatal_signal(pid_t leader) {
    recorded_leader.store(leader);
}

void end_recorded_group_from_signal_handler() {
    const pid_t leader = recorded_leader.exchange(0);
    end_process_group(leader, SIGNAL_GRACE_MS);
}

}  // namespace orbalix
