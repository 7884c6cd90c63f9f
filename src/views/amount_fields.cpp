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

// The unit is a view, not a C string, so its length goes with it to snprintf.
int unit_length(std::string_view unit) {
    return static_cast<int>(unit.size());
}

}  // namespace

void show_amount(Console& con, int row, float amount, std::string_view base_unit,
                 std::string_view large_unit) {
    const ShownAmount shown = pick_unit(amount, base_unit, large_unit);
    char text[AMOUNT_TEXT_SIZE];
    const int length = std::snprintf(text, sizeof text, "%#10.3f %.*s", shown.value,
                                     unit_length(shown.unit), shown.unit.data());
    write_amount(con, row, text, length);
}

void show_total_amount(Console& con, int row, float amount, std::string_view base_unit,
                       std::string_view large_unit) {
    const ShownAmount shown = pick_unit(amount, base_unit, large_unit);
    char text[AMOUNT_TEXT_SIZE];
    const int length = std::snprintf(text, sizeof text, "%#11.3f %.*s", shown.value,
                                     unit_length(shown.unit), shown.unit.data());
    write_amount(con, row, text, length);
}

void show_grams(Console& con, int row, double amount) {
    char text[AMOUNT_TEXT_SIZE];
    write_amount(con, row, text, std::snprintf(text, sizeof text, "%#10.3f g", amount));
}

void show_total_grams(Console& con, int row, float amount) {
    char text[AMOUNT_TEXT_SIZE];
    write_amount(con, row, text,
                 std::snprintf(text, sizeof text, "%#11.3f g", static_cast<double>(amount)));
}

}  // namespace orbalix
