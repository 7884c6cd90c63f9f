#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/screen.h"
#include "data/food_record.h"
#include "support/food_fixtures.h"
#include "support/screen_fixture.h"

namespace orbalix {

// A 50-byte name: no zero byte ends its field.
inline constexpr std::string_view LONGEST_NAME =
    "CURRY, CHICKEN, WITH RICE AND VEGETABLES, REHEATED";

// A row of the main screen's entry box with text placed from column (11..69) on.
inline std::string entry_box_row(int column, std::string_view text) {
    std::string row = std::string(9, ' ') + "║" + std::string(59, ' ') + "║" + std::string(10, ' ');
    // Columns 11..69 are plain blanks, one byte each, right after the 3-byte glyph of column 10.
    row.replace(static_cast<std::size_t>(9 + 3 + column - 11), text.size(), text);
    return row;
}

// Foods for the dialogue: shared beginnings, a name shorter than what is typed after it
// ("BR"), names with lower-case letters and a "%", the 50-byte name; FILLER nnn after them.
inline FoodTable selector_foods() {
    return make_food_table({"APPLE", "APPLE JUICE", "APRICOT", "BREAD, WHITE", "BREAD, WHOLEMEAL",
                            "BR", "BROCCOLI", "BRAN FLAKES", "CHEESE", "CHEESE, Cheddar",
                            LONGEST_NAME, "100% BRAN"});
}

// Row 8 of the main screen with text in the Food field from column 18 (it may run on into
// columns 65..67, right of the field, as a long typed name does).
inline std::string food_line(std::string_view text) {
    return entry_box_row(12, std::string("Food: ") + std::string(text));
}

// Checks the list window: food first on the highlight bar of row 11 in 0x4E with its end
// cells, the six foods after it (blank past food 501) on rows 12..17 in 0x1F.
inline testing::AssertionResult list_shows(const Screen& screen, const FoodTable& foods,
                                           int first) {
    for (int k = 0; k < 7; ++k) {
        const int n = first + k;
        const std::string_view name =
            n <= FOOD_COUNT ? foods[static_cast<std::size_t>(n)].name() : "";
        const std::string want = entry_box_row(18, name.substr(0, 47));
        const std::string got = screen.text_at(1, 11 + k, SCREEN_COLUMNS);
        if (got != want)
            return testing::AssertionFailure() << "row " << 11 + k << ":\n  expected \"" << want
                                               << "\"\n  got      \"" << got << "\"";
    }
    const std::string bar = attribute_runs(screen, 11);
    if (bar != "7F*9 1F*7 4E*49 1F*5 0F 7F*9")
        return testing::AssertionFailure() << "row 11 attributes " << bar;
    for (int row = 12; row <= 17; ++row)
        if (attribute_runs(screen, row) != "7F*9 1F*61 0F 7F*9")
            return testing::AssertionFailure()
                   << "row " << row << " attributes " << attribute_runs(screen, row);
    return testing::AssertionSuccess();
}

}  // namespace orbalix
