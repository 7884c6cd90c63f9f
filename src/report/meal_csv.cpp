#include "report/meal_csv.h"

#include <cstdio>
#include <string_view>

#include "console/cp437.h"
#include "data/amounts.h"
#include "data/nutrients.h"

namespace orbalix {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";

// Code page 437 text as the UTF-8 glyphs the screen shows for it.
std::string to_utf8(std::string_view cp437) {
    std::string out;
    for (const char c : cp437) out += cp437_to_utf8(static_cast<std::uint8_t>(c));
    return out;
}

// The field as RFC 4180 writes it: in double quotes, its quotes doubled, when it holds a
// comma, a quote or a line end.
std::string csv_field(std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(field);
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out += '"';
}

// A nutrient's column heading: its printed label without the leader and the blanks around
// it, then its unit, as "Calcium (mg)".
std::string nutrient_heading(const Nutrient& n) {
    std::string_view label = n.printed_label;
    const auto last = label.find_last_not_of(" _");
    label = label.substr(0, last + 1);
    label.remove_prefix(label.find_first_not_of(' '));
    return std::string(label) + " (" + to_utf8(n.entry_base) + ")";
}

void append_amount(std::string& row, double amount) {
    char text[64];  // the widest float in fixed notation with three decimals takes 44 bytes
    const int length = std::snprintf(text, sizeof text, "%.3f", amount);
    row += ',';
    if (length > 0) row.append(text, static_cast<std::size_t>(length));
}

}  // namespace

std::string meal_csv(const Meal& meal, const FoodTable& foods) {
    std::string csv(BYTE_ORDER_MARK);
    csv += "Entry,Food,Weight (g)";
    for (const Nutrient& n : NUTRIENTS) csv += ',' + csv_field(nutrient_heading(n));
    csv += LINE_END;

    NutrientTotals totals;
    long total_grams = 0;
    const int count = entry_count(meal.slots);
    for (int slot = 1; slot <= count; ++slot) {
        const MealEntry& entry = meal.slots[static_cast<std::size_t>(slot)];
        const FoodRecord& food = foods[static_cast<std::size_t>(entry.food)];
        csv += std::to_string(slot) + ',' + csv_field(to_utf8(food.name())) + ',' +
               std::to_string(entry.grams);
        const float scale = scale_factor(entry.grams);
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            append_amount(csv, static_cast<double>(single_amount(scale, food, k)));
        csv += LINE_END;
        totals.add(entry.grams, food);
        total_grams += entry.grams;
    }

    csv += "Total,," + std::to_string(total_grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        append_amount(csv, static_cast<double>(totals.total(k)));
    return csv += LINE_END;
}

}  // namespace orbalix
