#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "data/food_record.h"

namespace orbalix {

// A table with one's own foods in, or why there is none.
struct AddResult {
    bool ok = false;
    std::string table;                  // FOOD_FILE_SIZE bytes when ok
    std::string error;
    std::vector<std::string> notes;     // each food of the base that gave up its place
    std::vector<std::string> warnings;  // names and an order the search cannot fully reach
};

// The base table (501 records) with the own foods in, read from the file own_file, record i
// from line own_lines[i]. An own food whose name is the same, byte for byte, as a kept base
// food's takes that food's place; two that name the same base food are refused with both
// lines. The others need room, made in
// this order by the base foods that `replace` names (a name in any case, blanks around it
// ignored) and by the foods at the end of the base table; each goes where the foods that
// begin as it does stand (see place_food), so that no run of foods with a common beginning is
// parted.
[[nodiscard]] AddResult add_foods(std::string_view base, const std::vector<FoodRecord>& own,
                                  std::string_view own_file, const std::vector<int>& own_lines,
                                  const std::vector<std::string>& replace);

// Where a food named `name` goes among `names` (in table order, every beginning's foods
// standing together) so that they still do: among the foods that share its longest
// beginning, at the border of a branch, before the first branch whose name sorts after it
// byte by byte, else after them all.
[[nodiscard]] std::size_t place_food(const std::vector<std::string_view>& names,
                                     std::string_view name);

}  // namespace orbalix
