#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbalix {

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

// The name's bytes as UTF-8 glyphs, control bytes as their pictures: safe to print, and
// turned back into the same bytes by food_name_from_utf8.
[[nodiscard]] std::string food_name_to_utf8(std::string_view bytes);

// The offset of the first byte of text that is not part of well-formed UTF-8 (an overlong
// form, a surrogate or a code point past U+10FFFF counts as broken); npos when all of it is.
[[nodiscard]] std::size_t first_broken_utf8(std::string_view text);

}  // namespace orbalix
