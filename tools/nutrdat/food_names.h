#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbalix {

// The columns the food list shows of a name.
inline constexpr int LIST_NAME_COLUMNS = 47;

// A name turned into code page 437 bytes, and what could not be kept.
struct FoodName {
    std::string bytes;
    std::vector<std::string> warnings;
};

// A UTF-8 name as the food file holds it: blanks trimmed, letters upper-cased (the search
// upper-cases what is typed), each character as its code page 437 byte. A lower-case
// letter whose capital has no code page 437 byte stays lower-case, a character without
// any byte becomes '?', each with a warning; the name is not yet cut to the field.
[[nodiscard]] FoodName food_name_from_utf8(std::string_view utf8);

// The name's bytes as UTF-8 glyphs, control bytes as their pictures: safe to print.
[[nodiscard]] std::string food_name_to_utf8(std::string_view bytes);

// Cuts each name to the 50-byte field and makes it unique: a name met again gets " (2)",
// " (3)" ... in place of its last bytes. Returns one warning for each name changed.
[[nodiscard]] std::vector<std::string> make_names_unique(std::vector<std::string>& names);

}  // namespace orbalix
