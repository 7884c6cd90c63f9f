/*
 * Finds a food by scanning the table upward for a name that begins with the given bytes.
 */
#include "entry/food_search.h"

#include <algorithm>

namespace orbalix {

int find_food(const FoodTable& foods, int start, std::span<const std::uint8_t> prefix) {
    if (prefix.size() > static_cast<std::size_t>(FOOD_NAME_SIZE)) return 0;
    for (int n = std::max(start, 1); n <= FOOD_COUNT; ++n) {
        const auto field = foods[static_cast<std::size_t>(n)].name_field();
        // An empty prefix matches the first food tried.
        if (std::equal(prefix.begin(), prefix.end(), field.begin())) return n;
    }
    return 0;
}

}  // namespace orbalix
