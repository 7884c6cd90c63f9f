#pragma once

#include <string>

#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// The meal as a CSV for a spreadsheet (RFC 4180: fields quoted where they must be, CRLF line
// ends; UTF-8 after a byte order mark, by which spreadsheets know the encoding). A header
// row names each column, nutrients with their units; one row per entry gives its number,
// food name and grams and the thirteen amounts for that weight, as the printed report forms
// them; a last row gives the total grams and the thirteen totals, summed by the report's
// rule. Each nutrient keeps the unit of the food table (g, mg or µg) down its column, with
// three decimals. A name that a spreadsheet would take for a formula is written in the
// text-safe form of csv_text_field, so that it shows as text.
[[nodiscard]] std::string meal_csv(const Meal& meal, const FoodTable& foods);

}  // namespace orbalix
