#pragma once

#include "data/food_record.h"

namespace orbalix {

inline constexpr const char* FOOD_FILE_NAME = "nutr.dat";

enum class FoodFileOutcome { LOADED, OPEN_FAILED, READ_FAILED };

// Reads records 1..501 of the file at path into slots 1..501 of foods, as raw bytes; bytes
// past the 501st record are never read. Something that is not a regular file (a directory,
// a FIFO, a device) counts as a file that cannot be opened. On READ_FAILED the records read
// before the failure stay in their slots.
[[nodiscard]] FoodFileOutcome read_food_file(const char* path, FoodTable& foods);

}  // namespace orbalix
