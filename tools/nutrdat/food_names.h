#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/food_name_text.h"

namespace orbalix {

// The columns the food list shows of a name.
inline constexpr int LIST_NAME_COLUMNS = 47;

// The name's letters upper-cased, as the search upper-cases what is typed: a..z and the
// code page's lower-case letters that have a capital there. Each letter without one stays
// lower-case, with a warning.
[[nodiscard]] FoodName upper_cased(std::string_view cp437);

// Cuts each name to the 50-byte field and makes it unique: a name met again gets " (2)",
// " (3)" ... in place of its last bytes. Returns one warning for each name changed.
[[nodiscard]] std::vector<std::string> make_names_unique(std::vector<std::string>& names);

}  // namespace orbalix
