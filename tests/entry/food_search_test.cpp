/*
 * Checks the forward search for the first food whose name field begins with given bytes, where 0
 * means that none does. Fields are compared as raw bytes, so case and zero bytes count.
 */
#include "entry/food_search.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "entry/selector_screen.h"

namespace orbalix {
namespace {

TEST(FindFood, ComparesTheRawNameFieldFromTheStartFoodOn) {
    const FoodTable foods = selector_foods();
    struct Row {
        int start;
        std::string_view prefix;
        int food;
    };
    // An empty prefix matches the start food itself. BR with its zero byte passes over foods 4 and
    // 5, whose names go on after those letters.
    static constexpr Row ROWS[] = {
        {1, "", 1},
        {7, "", 7},
        {1, "BR", 4},
        {5, "BR", 5},
        {1, {"BR\0", 3}, 6},  // the zero byte that ends a name is compared like any other
        {1, {"APPLE\0\0", 7}, 1},
        {2, {"APPLE\0", 6}, 0},
        {9, "APPLE", 0},  // never backwards
        {1, "apple", 0},
        {1, "FILLER 501", 501},
        {501, "FILLER 501", 501},
    };
    for (const Row& r : ROWS) {
        const std::span<const std::uint8_t> prefix(
            reinterpret_cast<const std::uint8_t*>(r.prefix.data()), r.prefix.size());
        EXPECT_EQ(find_food(foods, r.start, prefix), r.food) << r.start << " " << r.prefix;
    }
}

TEST(FindFood, AWholeFieldMatchesAndNothingLongerIsCompared) {
    const FoodTable foods = selector_foods();
    const std::string whole(LONGEST_NAME);
    const auto bytes = [](const std::string& text) {
        return std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()),
                                             text.size());
    };
    EXPECT_EQ(find_food(foods, 1, bytes(whole)), 11);
    // The field has 50 bytes, so a prefix of 51 matches nothing, even when the extra byte is zero.
    // The temporary string lives until the call has returned, which keeps the span valid.
    EXPECT_EQ(find_food(foods, 1, bytes(whole + '\0')), 0);
}

}  // namespace
}  // namespace orbalix
