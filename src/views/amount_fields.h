#pragma once

#include <string_view>

#include "console/console.h"

namespace orbalix {

// Every amount on the analysis pages starts at this column. Its field runs to column 80: the
// text is followed by blanks to the end of the row, and a number whose text would pass
// column 80 is shown as a run of '*' as wide as the number's format, then its unit.
inline constexpr int AMOUNT_COLUMN = 43;

// Writes an entry-page amount at (43, row) in current_attribute: the unit rule applied, then
// "%#10.3f %s" of the shown value and unit.
void show_amount(Console& con, int row, float amount, std::string_view base_unit,
                 std::string_view large_unit);

// Writes a totals-page amount at (43, row) in current_attribute: the unit rule applied, then
// "%#11.3f %s" of the shown value and unit.
void show_total_amount(Console& con, int row, float amount, std::string_view base_unit,
                       std::string_view large_unit);

// Writes an entry-page amount in grams, never switched, at (43, row): "%#10.3f g".
void show_grams(Console& con, int row, double amount);

// Writes a totals-page amount in grams, never switched, at (43, row): "%#11.3f g".
void show_total_grams(Console& con, int row, float amount);

}  // namespace orbalix
