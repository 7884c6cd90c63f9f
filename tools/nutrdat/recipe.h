#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "build.h"
#include "data/food_record.h"

namespace orbalix {

// One food of a dish: its weight in grams and the food, whose amounts are per 100 g.
struct RecipePart {
    int grams = 0;
    const FoodRecord* food = nullptr;
};

// The food a dish makes, or why it makes none.
struct RecipeFood {
    bool ok = false;
    FoodRecord food;
    std::string error;
    std::vector<std::string> warnings;  // what became of the name
};

// The dish as one food named name (UTF-8, converted as a table stores it), with each amount
// per 100 g worked out in double precision and rounded once to single. Raw, each amount is
// Σ(grams × amount) / Σ grams. With the cooked weight, every amount but water is
// Σ(grams × amount) / cooked, and water is (Σ water in grams − (Σ grams − cooked)) × 100 /
// cooked: what the dish loses or gains in cooking is water. Refused: no name, a dish of 0 g,
// a loss larger than the water the dish holds, an amount no table can store and, unless
// allowed, one that check calls implausible.
[[nodiscard]] RecipeFood make_recipe_food(const std::vector<RecipePart>& parts, std::string_view name,
                                          std::optional<double> cooked_grams, Implausible implausible);

}  // namespace orbalix
