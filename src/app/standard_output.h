#pragma once

#include <string_view>

namespace orbalix {

// Writes text on standard output and closes it; returns 0, or 1 when a write fails (a full
// disk, a closed pipe), which is then said on standard error, so that a cut text is never
// taken for the whole.
[[nodiscard]] int write_standard_output(std::string_view text);

}  // namespace orbalix
