#pragma once

#include <array>
#include <string_view>

#include "data/food_record.h"

namespace orbalix {

// A mass unit of a nutrient value per 100 g of food.
enum class MassUnit { G, MG, UG };

// One of the thirteen values as the tool names it: the key used in mappings and as a CSV
// column of a dump, and the unit the food file holds it in.
struct ValueColumn {
    std::string_view key;
    MassUnit base_unit;
};

// The thirteen values in record order: VALUE_COLUMNS[k - 1] is value k.
inline constexpr std::array<ValueColumn, NUTRIENT_COUNT> VALUE_COLUMNS = {{
    {"protein", MassUnit::G},   {"fat", MassUnit::G},        {"carbohydrate", MassUnit::G},
    {"water", MassUnit::G},     {"calcium", MassUnit::MG},   {"iron", MassUnit::MG},
    {"sodium", MassUnit::MG},   {"vitamin_a", MassUnit::UG}, {"thiamin", MassUnit::MG},
    {"riboflavin", MassUnit::MG}, {"niacin", MassUnit::MG},  {"vitamin_c", MassUnit::MG},
    {"cholesterol", MassUnit::MG},
}};

// Value k (1..13) as the tool names it.
[[nodiscard]] inline const ValueColumn& value_column(int k) {
    return VALUE_COLUMNS[static_cast<std::size_t>(k - 1)];
}

// An amount in unit `from` expressed in unit `to`: multiplied or divided by the exact power
// of 1000 between them, so that a unit of its own comes back unchanged.
[[nodiscard]] double convert_unit(double amount, MassUnit from, MassUnit to);

// The unit's name as written in mappings and messages: "g", "mg" or "µg" (UTF-8).
[[nodiscard]] std::string_view unit_name(MassUnit unit);

}  // namespace orbalix
