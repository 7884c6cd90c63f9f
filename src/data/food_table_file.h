#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "data/food_record.h"

namespace orbalix {

inline constexpr const char* FOOD_FILE_NAME = "nutr.dat";

enum class FoodFileOutcome { LOADED, OPEN_FAILED, READ_FAILED };

// How reading a food file ended, with what is needed to say why it failed.
struct FoodFileResult {
    FoodFileOutcome outcome = FoodFileOutcome::LOADED;
    int error = 0;               // the system's error number of a failed open or read; 0: none
    bool not_a_file = false;     // OPEN_FAILED: the path names a directory, FIFO or device
    std::size_t bytes_read = 0;  // READ_FAILED without an error: all the file held
};

// Reads records 1..501 of the file at path into slots 1..501 of foods, as raw bytes; bytes
// past the 501st record are never read. Something that is not a regular file (a directory,
// a FIFO, a device) counts as a file that cannot be opened. On READ_FAILED the records read
// before the failure stay in their slots.
[[nodiscard]] FoodFileResult read_food_file(const char* path, FoodTable& foods);

// Why a food file failed to load, in words, such as "nutr.dat: No such file or directory"
// or "nutr.dat: 510 bytes, but a food table holds 51102"; empty when it loaded.
[[nodiscard]] std::string food_file_failure_cause(std::string_view path,
                                                  const FoodFileResult& result);

}  // namespace orbalix
