#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "data/food_record.h"

namespace orbalix {

inline constexpr double LARGE_UNIT_THRESHOLD = 1000.0;

// An amount as it is shown: the value to format and the unit text after it.
struct ShownAmount {
    double value;
    std::string_view unit;
};

// An entry's weight in grams over 100, divided in double and held in single precision.
[[nodiscard]] float scale_factor(std::int16_t grams);

// The unit rule: 1000.0 or more (compared exactly) is shown divided by 1000 in the large
// unit; anything below, every negative amount and NaN, as it is in the base unit.
[[nodiscard]] ShownAmount pick_unit(float amount, std::string_view base_unit,
                                    std::string_view large_unit);

// ScaleFactor times value k, the product of two singles formed in double, where it is exact.
[[nodiscard]] double exact_amount(float scale, const FoodRecord& food, int k);

// ScaleFactor times value k, rounded to single precision.
[[nodiscard]] float single_amount(float scale, const FoodRecord& food, int k);

// Thirteen running sums: each product is added in double and the sum stored in single.
struct NutrientTotals {
    std::array<float, NUTRIENT_COUNT> sums{};

    // Adds one entry of the given weight of food.
    void add(std::int16_t grams, const FoodRecord& food);
    // Total of nutrient k, 1..13.
    [[nodiscard]] float total(int k) const { return sums[static_cast<std::size_t>(k - 1)]; }
};

}  // namespace orbalix
