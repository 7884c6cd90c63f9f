#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "data/food_record.h"

namespace orbalix {

// A food table whose first foods carry the given names (raw bytes, cut at 50) and the rest
// "FILLER nnn"; food n's value k is n + k / 100 unless a test sets its own.
[[nodiscard]] FoodTable make_food_table(std::initializer_list<std::string_view> names);

// The 51,102 bytes of nutr.dat for foods 1..501 of the table.
[[nodiscard]] std::string food_file_bytes(const FoodTable& foods);

// Writes bytes to a file at path.
void write_file(const std::filesystem::path& path, std::string_view bytes);

// The bytes of the file at path; empty when it cannot be read.
[[nodiscard]] std::string read_all(const std::filesystem::path& path);

}  // namespace orbalix
