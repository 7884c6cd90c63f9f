#include "clock/monotonic_clock.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/time.h>

namespace orbalix {
namespace {

volatile sig_atomic_t alarms = 0;

void count_alarm(int) {
    alarms = alarms + 1;
}

// A timer interrupts the sleep every 10 ms, with no SA_RESTART: each interruption is resumed,
// and a sleep of a second or more is as long as asked.
TEST(SleepMs, SleepsTheWholeDurationThroughSignals) {
    struct sigaction action {};
    action.sa_handler = count_alarm;
    sigemptyset(&action.sa_mask);
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGALRM, &action, &before), 0);
    for (const int duration : {150, 1100}) {
        alarms = 0;
        const itimerval every_10ms{{0, 10'000}, {0, 10'000}};
        ASSERT_EQ(setitimer(ITIMER_REAL, &every_10ms, nullptr), 0);
        const std::int64_t start = monotonic_ms();
        sleep_ms(duration);
        const std::int64_t slept = monotonic_ms() - start;
        const itimerval off{};
        setitimer(ITIMER_REAL, &off, nullptr);
        EXPECT_GE(slept, duration);
        EXPECT_GT(alarms, 5) << "the sleep was interrupted";
    }
    sigaction(SIGALRM, &before, nullptr);
}

}  // namespace
}  // namespace orbalix
