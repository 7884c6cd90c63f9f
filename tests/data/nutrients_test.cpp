/*
 * Pins the table of the 13 nutrients: labels for screen and paper, and the unit texts that go with
 * them. Nutrients are numbered from 1, the arrays here from 0. Blanks and underscores are part of
 * the texts, so a label cannot be trimmed or a unit padded without failing here.
 */
#include "data/nutrients.h"

#include <gtest/gtest.h>

namespace orbalix {
namespace {

TEST(Nutrients, LabelsAndUnitTextsByteForByte) {
    struct Row {
        std::string_view screen, printed, entry_large, totals_large, printer_base, printer_large;
    };
    // The base units on screen: g for 1..4, mg, and µg (0xE6 'g') for nutrient 8.
    static constexpr Row ROWS[NUTRIENT_COUNT] = {
        {" Protein ", " Protein ____________________ ", "g", "g", "g ", "kg"},
        {" Fat ", " Fat ________________________ ", "g", "g", "g ", "kg"},
        {" Carbohydrates (Available) ", " Carbohydrates (Available)___ ", "g", "g", "g ", "kg"},
        {" Water ", " Water ______________________ ", "g", "g", "g ", "kg"},
        {" Calcium ", " Calcium ____________________ ", "g ", "g ", "mg", "g "},
        {" Iron ", " Iron _______________________ ", "g ", "g ", "mg", "g "},
        {" Sodium ", " Sodium _____________________ ", "g ", "g ", "mg", "g "},
        {" Retinol/Carotene Equiv A ", " Retinol/Carotene Equiv A ___ ", "mg ", "mg", "\xE6g", "mg"},
        {" Thiamin B ", " Thiamin B __________________ ", "g ", "g ", "mg", "g "},
        {" Riboflavin ", " Riboflavin B _______________ ", "g ", "g ", "mg", "g "},
        {" Nicotinic Acid B ", " Nicotinic Acid B ___________ ", "g ", "g ", "mg", "g "},
        {" Ascorbic Acid ", " Ascorbic Acid C ____________ ", "g ", "g ", "mg", "g "},
        {" Cholesterol ", " Cholesterol ________________ ", "g ", "g ", "mg", "g "},
    };
    // The widths are written out apart from the labels, so a blank lost in both the table and ROWS
    // is still noticed.
    static constexpr std::size_t SCREEN_WIDTHS[NUTRIENT_COUNT] = {9, 5, 27, 7, 9, 6, 8, 26, 11, 12, 18, 15, 13};
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const Row& r = ROWS[k - 1];
        const Nutrient& n = nutrient(k);
        // The hex escape ends before the g, which is no hex digit, so the text is two bytes.
        const std::string_view screen_base = k <= 4 ? "g" : k == 8 ? "\xE6g" : "mg";
        EXPECT_EQ(n.screen_label, r.screen) << k;
        EXPECT_EQ(n.screen_label.size(), SCREEN_WIDTHS[k - 1]) << k;
        EXPECT_EQ(n.printed_label, r.printed) << k;
        EXPECT_EQ(n.printed_label.size(), 30u) << k;
        EXPECT_EQ(n.entry_base, screen_base) << k;
        EXPECT_EQ(n.totals_base, screen_base) << k;
        EXPECT_EQ(n.entry_large, r.entry_large) << k;
        EXPECT_EQ(n.totals_large, r.totals_large) << k;
        EXPECT_EQ(n.printer_base, r.printer_base) << k;
        EXPECT_EQ(n.printer_large, r.printer_large) << k;
        // Nutrients 1 to 4 stay in grams on screen, where their large unit is g as well; only
        // their printer texts go up to kg.
        EXPECT_EQ(n.switched_on_screen, k > 4) << k;
    }
}

}  // namespace
}  // namespace orbalix
