/*
 * Polls a condition against the steady clock, so a change of the system time neither shortens nor
 * stretches the wait.
 */
#include "support/bounded_wait.h"

#include <thread>

namespace orbalix {

bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so even a zero limit gives it one try.
    while (!done()) {
        if (std::chrono::steady_clock::now() >= give_up) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
    return true;
}

}  // namespace orbalix
