#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// One amount as the report prints it: "%#10.3f %s\n" by the unit rule (1000.0 or more in the
// large unit, divided by 1000).
[[nodiscard]] std::string printer_amount_text(float amount, std::string_view base_unit,
                                              std::string_view large_unit);

}  // namespace orbalix
