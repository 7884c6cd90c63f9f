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

// A UTF-8 name as the food file holds it, character for character: each glyph that code
// page 437 shows (the control pictures, ⌂ and the no-break space of 0xFF included) becomes
// the byte that shows it, and a control character U+0001..U+001F becomes that byte. Nothing
// is trimmed or upper-cased, so that food_name_to_utf8 of any name comes back unchanged. A
// character the code page lacks, and a byte that is not UTF-8, becomes '?' with a warning.
[[nodiscard]] FoodName food_name_from_utf8(std::string_view utf8);

// The name's letters upper-cased, as the search upper-cases what is typed: a..z and the
// code page's lower-case letters that have a capital there. Each letter without one stays
// lower-case, with a warning.
[[nodiscard]] FoodName upper_cased(std::string_view cp437);

// The name's bytes as UTF-8 glyphs, control bytes as their pictures: safe to print, and
// turned back into the same bytes by food_name_from_utf8.
[[nodiscard]] std::string food_name_to_utf8(std::string_view bytes);

// Cuts each name to the 50-byte field and makes it unique: a name met again gets " (2)",
// " (3)" ... in place of its last bytes. Returns one warning for each name changed.
[[nodiscard]] std::vector<std::string> make_names_unique(std::vector<std::string>& names);

}  // namespace orbalix
