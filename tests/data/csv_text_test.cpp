#include "data/csv_text.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orbalix {
namespace {

// Each text as the CSV holds it, and back: a spreadsheet sees no formula, and every text
// comes back as it was, the text mark's own character included.
TEST(CsvText, FormulaTextsAreMarkedAndComeBackAsTheyWere) {
    struct Row { std::string_view text, field; };
    static constexpr Row ROWS[] = {
        {"APPLES, RAW", "\"APPLES, RAW\""},
        {"=cmd|' /C calc'!A0", "'=cmd|' /C calc'!A0"},
        {"=HYPERLINK(\"http://x\",\"y\")", "\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\""},
        {"+1", "'+1"},
        {"-2", "'-2"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tTAB", "'\tTAB"},
        {"\rCR", "\"'\rCR\""},
        {"'QUOTED", "''QUOTED"},     // begins with the mark itself
        {"''=X", "'''=X"},
        {"'", "''"},
        {"A=B", "A=B"},              // a mark inside a text is no formula
        {"", ""},
    };
    for (const Row& r : ROWS) {
        EXPECT_EQ(csv_text_field(r.text), r.field) << r.text;
        // What a CSV reader gives for the field: the quotes undone.
        std::string value(r.field);
        if (value.starts_with('"')) {
            value = value.substr(1, value.size() - 2);
            for (std::size_t at = 0; (at = value.find("\"\"", at)) != std::string::npos; ++at)
                value.erase(at, 1);
        }
        EXPECT_EQ(text_from_csv_value(value), r.text) << r.text;
    }
}

TEST(CsvText, AValueWithoutAMarkedFormulaIsTheTextItself) {
    for (const std::string_view value : {"'APPLE", "'", "APPLE'", "=1", "-ONE"})
        EXPECT_EQ(text_from_csv_value(value), value);
}

}  // namespace
}  // namespace orbalix
