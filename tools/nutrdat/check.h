#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbalix {

// The most of any nutrient, in grams per 100 g, that a sound table holds. Analyses of pure
// fats are published at up to 100.01 g, so rounding of half a gram is allowed.
inline constexpr double MOST_GRAMS_PER_100_G = 100.5;

// Whether an amount of nutrient k (1..13, in the table's unit per 100 g) is more than any
// food holds: above MOST_GRAMS_PER_100_G once in grams.
[[nodiscard]] bool implausible_amount(int k, double amount);

// Every fault of a food table's bytes, one line each, in the order of the file: its size,
// then for each food its name (empty, same as an earlier one, lower-case letters or control
// bytes that no typing reaches, longer than the list shows), its values (negative, not a
// number, infinite, more than 100 g per 100 g); then each food parted from the others that
// begin with the same text. Empty when the table is sound.
// longer: the file held more than these bytes.
[[nodiscard]] std::vector<std::string> check_food_table(std::string_view bytes, bool longer);

// The faults among those above that keep a food from being reached by typing: empty names,
// the same name twice, lower-case letters or control bytes, the order.
[[nodiscard]] std::vector<std::string> name_and_order_faults(std::string_view bytes);

}  // namespace orbalix
