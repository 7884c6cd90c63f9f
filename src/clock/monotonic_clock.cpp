/*
 * Reads the monotonic clock in milliseconds and sleeps until an absolute deadline on that clock.
 */
#include "clock/monotonic_clock.h"

#include <cerrno>
#include <ctime>

namespace orbalix {

std::int64_t monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void sleep_ms(int duration_ms) {
    if (duration_ms <= 0) return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    timespec until = now;
    until.tv_sec += duration_ms / 1000;
    until.tv_nsec += static_cast<long>(duration_ms % 1000) * 1000000L;
    if (until.tv_nsec >= 1000000000L) {
        until.tv_nsec -= 1000000000L;
        ++until.tv_sec;
    }
    // Because until is absolute, a wait cut short by a signal resumes towards the same moment, and
    // interruptions never lengthen the sleep.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

}  // namespace orbalix
