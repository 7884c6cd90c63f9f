#pragma once

#include <string>

namespace orbalix {

// The text that snprintf makes of format and the arguments; format is always a literal of
// the caller, names and other outside texts go in as %s arguments.
[[nodiscard]] std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace orbalix
