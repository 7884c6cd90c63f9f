#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace orbalix {

// Sends one amount as "%#10.3f %s\n" by the unit rule (1000.0 or more in the large unit,
// divided by 1000) through printer_putc; returns 0 at once when the user aborts, else 1.
[[nodiscard]] std::int16_t printer_amount(Console& con, float amount, std::string_view base_unit,
                                          std::string_view large_unit);

}  // namespace orbalix
