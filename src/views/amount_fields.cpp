#include "views/amount_fields.h"

#include <cstdio>

#include "data/amounts.h"

namespace orbalix {
namespace {

// Room for the widest amount: a single-precision value of up to 39 digits, or a double
// product of up to 42, with sign, decimals and unit.
constexpr std::size_t AMOUNT_TEXT_SIZE = 64;

// Writes what snprintf formed at the amount column of row; a failed format writes nothing.
void write_amount(Console& con, int row, const char* text, int length) {
    if (length < 0) return;
    const auto size = static_cast<std::size_t>(length) < AMOUNT_TEXT_SIZE
                          ? static_cast<std::size_t>(length)
                          : AMOUNT_TEXT_SIZE - 1;
    move_cursor(con, AMOUNT_COLUMN, row);
    write_text(con, {text, size});
}

// Formats "%#W.3f UNIT" (W the field width: 10 on the entry page, 11 on the totals page)
// and writes it at the amount column of row. The unit is a view, not a C string, so its
// length goes with it to snprintf.
void write_value(Console& con, int row, int width, double value, std::string_view unit) {
    char text[AMOUNT_TEXT_SIZE];
    const int length = std::snprintf(text, sizeof text, "%#*.3f %.*s", width, value,
                                     static_cast<int>(unit.size()), unit.data());
    write_amount(con, row, text, length);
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
