/*
 * Merges the weighed parts of a dish into one food record with amounts per 100 g. The name is
 * settled first, then a pass over the parts adds up weight and amounts, and a pass over the values
 * divides, checks and stores them. A refusal returns early with error set and ok still false, when
 * the food may already be partly filled.
 */
#include "recipe.h"

#include <array>

#include "food_names.h"
#include "formatted.h"
#include "value_columns.h"

namespace orbalix {
namespace {

constexpr int WATER = 4;  // the value that cooking gains or loses
static_assert(VALUE_COLUMNS[WATER - 1].key == "water");

bool name_food(std::string_view utf8, RecipeFood& made) {
    FoodName name = food_name_from_utf8(utf8);
    for (std::string& w : name.warnings) made.warnings.push_back("--name: " + w);
    if (name.bytes.empty()) {
        made.error = "--name: the food needs a name";
        return false;
    }
    if (name.bytes.size() > static_cast<std::size_t>(FOOD_NAME_SIZE)) {
        made.warnings.push_back(formatted("--name: the name is cut to %d bytes", FOOD_NAME_SIZE));
        name.bytes.resize(static_cast<std::size_t>(FOOD_NAME_SIZE));
    }
    // Comes after the cut, so the name is measured as it will be stored.
    if (name.bytes.size() > static_cast<std::size_t>(LIST_NAME_COLUMNS))
        made.warnings.push_back(formatted("--name: \"%s\" is longer than the %d columns the list shows",
                                          food_name_to_utf8(name.bytes).c_str(), LIST_NAME_COLUMNS));
    made.food.set_name(name.bytes);
    return true;
}

}  // namespace

RecipeFood make_recipe_food(const std::vector<RecipePart>& parts, std::string_view name,
                            std::optional<double> cooked_grams, Implausible implausible) {
    RecipeFood made;
    if (!name_food(name, made)) return made;
    double grams = 0.0;
    std::array<double, NUTRIENT_COUNT> sums{};  // Σ(grams × amount per 100 g)
    for (const RecipePart& part : parts) {
        grams += part.grams;
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            sums[static_cast<std::size_t>(k - 1)] += part.grams * static_cast<double>(part.food->value(k));
    }
    if (grams <= 0.0) {
        made.error = "the meal weighs 0 g: there is nothing to make a food of";
        return made;
    }
    const double weight = cooked_grams ? *cooked_grams : grams;
    // For example, 200 g with 80 g of water per 100 g and 100 g with 50 sum to 21000, which is 210
    // g of water in 300 g. Cooked to 250 g, the dish loses 50 g, and water becomes (210 - 50) *
    // 100 / 250 = 64 per 100 g. A gain in weight makes lost negative and so adds water.
    const double water_grams = sums[WATER - 1] / 100.0;
    const double lost = grams - weight;
    if (lost > water_grams) {
        made.error = formatted("the dish would lose %.9g g in cooking, but its %.9g g hold only "
                               "%.9g g of water", lost, grams, water_grams);
        return made;
    }
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const double per_100_g = k == WATER ? (water_grams - lost) * 100.0 / weight
                                            : sums[static_cast<std::size_t>(k - 1)] / weight;
        // The check sees the double; the value is narrowed to float only after passing it.
        if (const std::string fault = value_fault(k, per_100_g, implausible); !fault.empty()) {
            made.error = std::string(value_column(k).key) + ": " + fault;
            return made;
        }
        made.food.set_value(k, static_cast<float>(per_100_g));
    }
    made.ok = true;
    return made;
}

}  // namespace orbalix
