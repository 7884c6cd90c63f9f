#pragma once

#include <chrono>
#include <functional>

namespace orbalix {

// Checks done every millisecond until it holds or limit has passed; whether it held. A test
// that waits for another thread or process waits through this, so that it fails instead of
// hanging when what it waits for never comes.
[[nodiscard]] bool wait_until(const std::function<bool()>& done,
                              std::chrono::milliseconds limit = std::chrono::seconds{10});

}  // namespace orbalix
