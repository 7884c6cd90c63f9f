#pragma once

#include <cstdint>

namespace orbalix {

// Milliseconds on a clock that never goes back; only differences mean anything.
// Async-signal-safe, as sleep_ms is: the signal handlers that end the program wait with them.
[[nodiscard]] std::int64_t monotonic_ms();

// Sleeps the whole duration, any length, going on after interruptions by signals.
void sleep_ms(int duration_ms);

}  // namespace orbalix
