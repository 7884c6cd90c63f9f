#include "views/amount_fields.h"

#include <cstdio>

#include "data/amounts.h"

namespace orbalix {
namespace {

// Room for the widest amount: a single-precision value of up to 39 digits, or a double
// product of up to 42, with sign, decimals and unit.
constexpr std::size_t AMOUNT_TEXT_SIZE = 64;

// An amount's field runs from the amount column to the end of the row, so that each amount
// written overwrites every digit of a longer one written there before.
constexpr int AMOUNT_FIELD_WIDTH = SCREEN_COLUMNS - AMOUNT_COLUMN + 1;

// Shown in place of a number whose text would not fit in its field, as many stars as the
// number's own width, so that it never runs past column 80 onto the rows below.
constexpr std::string_view OVERFLOW_MARK = "***********";

// Formats "%#W.3f UNIT" (W the number's width: 10 on the entry page, 11 on the totals page)
// and writes it in the amount field of row, or the overflow mark and the unit where that text
// would pass column 80. The unit is a view, not a C string, so its length goes with it to
// snprintf. A failed format leaves the field blank.
void write_value(Console& con, int row, int width, double value, std::string_view unit) {
    const int unit_length = static_cast<int>(unit.size());
    char text[AMOUNT_TEXT_SIZE];
    int length = std::snprintf(text, sizeof text, "%#*.3f %.*s", width, value, unit_length,
                               unit.data());
    if (length > AMOUNT_FIELD_WIDTH)
        length = std::snprintf(text, sizeof text, "%.*s %.*s", width, OVERFLOW_MARK.data(),
                               unit_length, unit.data());
    const auto size = length < 0 ? std::size_t{0} : static_cast<std::size_t>(length);
    print_field(con, AMOUNT_COLUMN, row, AMOUNT_FIELD_WIDTH, {text, size});
}

constexpr int ENTRY_WIDTH = 10;
constexpr int TOTALS_WIDTH = 11;

}  // namespace

void show_amount(Console& con, int row, float amount, std::string_view base_unit,
                 std::string_view large_unit) {
    const ShownAmount shown = pick_unit(amount, base_unit, large_unit);
    write_value(con, row, ENTRY_WIDTH, shown.value, shown.unit);
}

void show_total_amount(Console& con, int row, float amount, std::string_view base_unit,
                       std::string_view large_unit) {
    const ShownAmount shown = pick_unit(amount, base_unit, large_unit);
    write_value(con, row, TOTALS_WIDTH, shown.value, shown.unit);
}

void show_grams(Console& con, int row, double amount) {
    write_value(con, row, ENTRY_WIDTH, amount, "g");
}

void show_total_grams(Console& con, int row, float amount) {
    write_value(con, row, TOTALS_WIDTH, static_cast<double>(amount), "g");
}

}  // namespace orbalix
