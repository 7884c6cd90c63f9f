/*
 * Builds the meal's spreadsheet text in one string, appended from left to right: heading row, one
 * row per entry, then the total row. A single pass over the entries writes their rows and feeds
 * the running totals, so the last row can be written only after the loop. Every row must keep the
 * same column order: three leading fields, then the nutrients by ascending number.
 */
#include "report/meal_csv.h"

#include <cstdio>
#include <string_view>

#include "data/amounts.h"
#include "data/csv_text.h"
#include "data/food_name_text.h"
#include "data/nutrients.h"

namespace orbalix {
namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
constexpr std::string_view LINE_END = "\r\n";

// A nutrient's column heading: its printed label without the leader and the blanks around
// it, then its unit, as "Calcium (mg)".
std::string nutrient_heading(const Nutrient& n) {
    std::string_view label = n.printed_label;
    const auto last = label.find_last_not_of(" _");
    label = label.substr(0, last + 1);
    label.remove_prefix(label.find_first_not_of(' '));
    return std::string(label) + " (" + food_name_to_utf8(n.entry_base) + ")";
}

// The comma goes in front of the amount, so a row needs no trailing separator: 12.5 appends
// ",12.500".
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
    // Entries sit in slots 1 to count; with a count of 0 only the heading and total rows are
    // written.
    const int count = entry_count(meal.slots);
    for (int slot = 1; slot <= count; ++slot) {
        const MealEntry& entry = meal.slots[static_cast<std::size_t>(slot)];
        const FoodRecord& food = foods[static_cast<std::size_t>(entry.food)];
        csv += std::to_string(slot) + ',' + csv_text_field(food_name_to_utf8(food.name())) + ',' +
               std::to_string(entry.grams);
        const float scale = scale_factor(entry.grams);
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            append_amount(csv, static_cast<double>(single_amount(scale, food, k)));
        csv += LINE_END;
        // The totals take the grams and food record, not the three-decimal text above.
        totals.add(entry.grams, food);
        total_grams += entry.grams;
    }

    // The empty second field stands in for the food name and keeps the grams under their heading.
    csv += "Total,," + std::to_string(total_grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        append_amount(csv, static_cast<double>(totals.total(k)));
    return csv += LINE_END;
}

}  // namespace orbalix
