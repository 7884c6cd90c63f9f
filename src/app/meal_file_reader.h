#pragma once

#include <string>
#include <string_view>

#include "data/meal_file.h"

namespace orbalix {

// A meal file read from disk and its form checked, or what is wrong with it.
struct MealFileLoad {
    bool ok = false;
    MealFileText text;
    std::string message;  // when not ok: the line for standard error, ending in a line feed
};

// Reads the meal file at path: it must be a regular file (a directory, FIFO or device is
// refused without being opened), of at most 64 KiB, whose form read_meal_text accepts.
[[nodiscard]] MealFileLoad read_meal_file(std::string_view path);

// The line standard error gives for a fault of the meal file at path: "orbalix: PATH:LINE:
// cause", or without the line for a fault of the whole file; control bytes of the path are
// shown as '?'.
[[nodiscard]] std::string meal_file_fault_message(std::string_view path,
                                                  const MealFileFault& fault);

}  // namespace orbalix
