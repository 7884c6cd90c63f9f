#pragma once

#include <cstdint>
#include <span>

#include "data/food_record.h"

namespace orbalix {

// The first food from start (1..501) up to food 501 whose name field begins with prefix,
// compared byte for byte over the raw field (zero bytes included); 0 when none does. The
// prefix holds at most FOOD_NAME_SIZE bytes, so no comparison reads past a name field.
[[nodiscard]] int find_food(const FoodTable& foods, int start,
                            std::span<const std::uint8_t> prefix);

}  // namespace orbalix
