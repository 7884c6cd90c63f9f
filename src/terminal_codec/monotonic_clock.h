#pragma once

#include <cstdint>

namespace orbalix {

// Milliseconds on a clock that never goes back; only differences mean anything.
[[nodiscard]] std::int64_t monotonic_ms();

// Sleeps the whole duration, going on after interruptions by signals.
void sleep_ms(int duration_ms);

}  // namespace orbalix
