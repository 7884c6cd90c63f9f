#include "views/amount_fields.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/cp437.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

enum class Page { ENTRY, TOTALS };

// A console whose row is full of 'X' in another colour, so that a test sees where a field
// ends.
struct AmountRow {
    ScriptedPlatform platform;
    Console con{platform};
    explicit AmountRow(int row) {
        set_attribute(con, 0x70);
        print_field(con, 1, row, 80, std::string(80, 'X'));
        set_attribute(con, 0x1F);
    }
};

// The field holds the text from column 43 and blanks to the end of the row, all in 0x1F, and
// leaves column 42 alone.
void expect_field(const AmountRow& at, int row, std::string_view text) {
    const int width = static_cast<int>(utf8_to_cp437(text).size());
    EXPECT_EQ(at.con.screen.text_at(43, row, 38), std::string(text) + std::string(static_cast<std::size_t>(38 - width), ' '));
    EXPECT_EQ(at.con.screen.text_at(42, row, 1), "X");
    for (int column = 43; column <= 80; ++column)
        EXPECT_EQ(at.con.screen.at(column, row).attribute, 0x1F) << text << " column " << column;
    EXPECT_EQ(at.con.screen.text_at(1, row + 1, 80), std::string(80, ' ')) << text;
}

TEST(AmountFields, UnitRuleAndFormatOnBothPages) {
    struct Row {
        Page page;
        float amount;
        std::string_view base, large, shown;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Row rows[] = {
        {Page::ENTRY, 1000.0f, "mg", "g ", "     1.000 g "},
        {Page::ENTRY, 999.999f, "mg", "g ", "   999.999 mg"},
        {Page::ENTRY, 0x1.f3fffep+9f, "mg", "g ", "  1000.000 mg"},  // below 1000, rounds up
        {Page::ENTRY, 1500.0f, "\xE6g", "mg ", "     1.500 mg "},
        {Page::TOTALS, 1500.0f, "\xE6g", "mg", "      1.500 mg"},
        {Page::TOTALS, 2500.0f, "mg", "g ", "      2.500 g "},
        {Page::ENTRY, 0.0f, "\xE6g", "mg ", "     0.000 µg"},
        {Page::TOTALS, 0.0f, "mg", "g ", "      0.000 mg"},
        {Page::ENTRY, -5000.0f, "mg", "g ", " -5000.000 mg"},
        {Page::ENTRY, -12345678.0f, "mg", "g ", "-12345678.000 mg"},  // wider than its field
        {Page::TOTALS, -2.0e6f, "mg", "g ", "-2000000.000 mg"},
        {Page::ENTRY, nan, "mg", "g ", "       nan mg"},
        {Page::TOTALS, nan, "\xE6g", "mg", "        nan µg"},
        {Page::ENTRY, inf, "mg", "g ", "       inf g "},
        {Page::TOTALS, -inf, "mg", "g ", "       -inf mg"},
        // Longer than the field's 10 or 11 columns but ending at column 80: shown in full.
        {Page::ENTRY, 1.0e34f, "mg", "g ", "9999999790214767449204236222464.000 g "},
        {Page::TOTALS, -1.0e29f, "mg", "g ", "-100000001504746621987668885504.000 mg"},
        // One column more would pass column 80: the mark, as wide as the number's format.
        {Page::ENTRY, 1.0e35f, "mg", "g ", "********** g "},
        {Page::TOTALS, -1.0e30f, "mg", "g ", "*********** mg"},
    };
    for (const Row& r : rows) {
        AmountRow at(16);
        if (r.page == Page::ENTRY)
            show_amount(at.con, 16, r.amount, r.base, r.large);
        else
            show_total_amount(at.con, 16, r.amount, r.base, r.large);
        expect_field(at, 16, r.shown);
        EXPECT_EQ(at.con.current_attribute, 0x1F);
    }
}

TEST(AmountFields, GramsAreNeverSwitched) {
    struct Row {
        Page page;
        double amount;
        std::string_view shown;
    };
    static constexpr Row ROWS[] = {
        {Page::ENTRY, 1500.0, "  1500.000 g"},
        {Page::ENTRY, 3.75, "     3.750 g"},
        {Page::ENTRY, 0.1500000022351741790771484375, "     0.150 g"},
        {Page::ENTRY, -1.0e6, "-1000000.000 g"},
        {Page::TOTALS, 2500.0, "   2500.000 g"},
        {Page::TOTALS, 0.0, "      0.000 g"},
        // 32767 g of 3.4e38 g per 100 g, and a total of 33 digits: they would pass column 80.
        {Page::ENTRY, 327.67 * 3.4e38, "********** g"},
        {Page::TOTALS, -1.0e32, "*********** g"},
    };
    for (const Row& r : ROWS) {
        AmountRow at(9);
        if (r.page == Page::ENTRY)
            show_grams(at.con, 9, r.amount);
        else
            show_total_grams(at.con, 9, static_cast<float>(r.amount));
        expect_field(at, 9, r.shown);
    }
}

}  // namespace
}  // namespace orbalix
