#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// Every whole record of a food table as text: a line of column names, then one line per food
// with its number, name and thirteen values. As CSV the names are UTF-8 and the values
// "%.9g", so that building from the text gives back the same bits; readable, the columns
// are aligned and the values rounded for the eye.
[[nodiscard]] std::string dump_food_table(std::string_view bytes, bool as_csv);

}  // namespace orbalix
