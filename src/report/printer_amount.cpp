#include "report/printer_amount.h"

#include <cstdio>

#include "data/amounts.h"

namespace orbalix {

std::string printer_amount_text(float amount, std::string_view base_unit,
                                std::string_view large_unit) {
    const ShownAmount shown = pick_unit(amount, base_unit, large_unit);
    // 80 bytes hold every value a float can take (at most 48 with sign, unit and line feed).
    char text[80];
    std::snprintf(text, sizeof text, "%#10.3f %.*s\n", shown.value,
                  static_cast<int>(shown.unit.size()), shown.unit.data());
    return text;
}

}  // namespace orbalix
