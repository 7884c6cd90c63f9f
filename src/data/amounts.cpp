/*
 * Scales a food's values per 100 g to an entry's weight, totals them and picks the display unit.
 */
#include "data/amounts.h"

namespace orbalix {

float scale_factor(std::int16_t grams) {
    return static_cast<float>(grams / 100.0);
}

ShownAmount pick_unit(float amount, std::string_view base_unit, std::string_view large_unit) {
    if (amount >= LARGE_UNIT_THRESHOLD)
        return {static_cast<double>(amount) / LARGE_UNIT_THRESHOLD, large_unit};
    return {static_cast<double>(amount), base_unit};
}

double exact_amount(float scale, const FoodRecord& food, int k) {
    // Two 24-bit significands multiply to at most 48 bits, which a double's 53 hold.
    return static_cast<double>(scale) * static_cast<double>(food.value(k));
}

float single_amount(float scale, const FoodRecord& food, int k) {
    return static_cast<float>(exact_amount(scale, food, k));
}

void NutrientTotals::add(std::int16_t grams, const FoodRecord& food) {
    const float scale = scale_factor(grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        float& sum = sums[static_cast<std::size_t>(k - 1)];
        // Storing rounds after every entry, so the order of adds can change the last digits.
        sum = static_cast<float>(static_cast<double>(sum) + exact_amount(scale, food, k));
    }
}

}  // namespace orbalix
