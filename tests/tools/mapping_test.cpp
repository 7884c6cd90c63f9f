/*
 * Checks the parser of mapping texts, in which each line ties a key to a column with a unit, a
 * difference of two columns, or an RE sum of four. One test reads a full mapping and looks at the
 * rules it yields; the other swaps a single line of a good mapping, built by mapping_with, and
 * compares the message. Line numbers in those messages depend on the order of VALUE_COLUMNS.
 */
#include "mapping.h"

#include <gtest/gtest.h>

#include <string>

namespace orbalix {
namespace {

// A complete mapping whose line for key is replaced by `line` (or dropped when empty).
std::string mapping_with(std::string_view key, std::string_view line) {
    std::string text = "name = \"Food Name; name\"\n";
    for (const ValueColumn& column : VALUE_COLUMNS) {
        if (column.key == key) {
            if (!line.empty()) (text += line) += '\n';
            continue;
        }
        text += std::string(column.key) + " = " + std::string(column.key) + " g\n";
    }
    return text;
}

TEST(ParseMapping, ReadsColumnsDifferencesAndRetinolEquivalents) {
    constexpr std::string_view TEXT =
        "# a comment line\n"
        "name = \"Food Name; name\"\n"
        "code = NDB_No  # a comment after the rule\n"
        "protein = Protein g\n"
        "fat = Fat g\n"
        "carbohydrate = Carbohydrt g - Fiber_TD mg\n"
        "water = Water g\n"
        "calcium = Ca mg\n"
        "iron = Fe mg\n"
        "sodium = Na mg\n"
        "vitamin_a = RE(Retinol ug, Beta_Carot mcg, \"Alpha (a)\" mg, Beta_Crypt g)\n"
        "thiamin = B1 mg\n"
        "riboflavin = B2 mg\n"
        "niacin = B3 mg\n"
        "vitamin_c = \"Vit C, total\" \u00B5g\n"
        "cholesterol = Chol mg\n";
    const MappingResult parsed = parse_mapping(TEXT);
    ASSERT_TRUE(parsed.ok) << parsed.error;
    const Mapping& m = parsed.mapping;
    EXPECT_EQ(m.name.column, "Food Name; name");
    EXPECT_EQ(m.code.column, "NDB_No");
    // values follows the order of VALUE_COLUMNS, whatever the column is called in the text: 0 is
    // protein, 2 carbohydrate, 7 vitamin_a and 11 vitamin_c.
    EXPECT_EQ(m.values[0].kind, ValueRule::Kind::COLUMN);
    EXPECT_EQ(m.values[0].terms[0].column, "Protein");
    EXPECT_EQ(m.values[0].terms[0].line, 4);
    const ValueRule& carbs = m.values[2];
    EXPECT_EQ(carbs.kind, ValueRule::Kind::DIFFERENCE);
    EXPECT_EQ(carbs.terms[0].column, "Carbohydrt");
    EXPECT_EQ(carbs.terms[1].column, "Fiber_TD");
    // Each term keeps its own unit, so here milligrams are to be taken from grams.
    EXPECT_EQ(carbs.terms[1].unit, MassUnit::MG);
    const ValueRule& re = m.values[7];
    ASSERT_EQ(re.kind, ValueRule::Kind::RETINOL_EQUIVALENTS);
    EXPECT_EQ(re.terms[2].column, "Alpha (a)");
    EXPECT_EQ(re.terms[0].unit, MassUnit::UG);
    EXPECT_EQ(re.terms[1].unit, MassUnit::UG);
    EXPECT_EQ(re.terms[2].unit, MassUnit::MG);
    EXPECT_EQ(re.terms[3].unit, MassUnit::G);
    EXPECT_EQ(m.values[11].terms[0].column, "Vit C, total");
    EXPECT_EQ(m.values[11].terms[0].unit, MassUnit::UG);
}

TEST(ParseMapping, RefusesFaultsWithTheirLine) {
    struct Row {
        std::string_view key, line, error;
    };
    // The first fault is the one reported: "fats" also leaves fat without a rule, but the unknown
    // key is met first. RE is special for vitamin_a; under fat it is read as a column name, which
    // then lacks its unit.
    static constexpr Row ROWS[] = {
        {"fat", "fat = fatce kg", "line 3: unknown unit \"kg\"; use g, mg or \u00B5g"},
        {"fat", "fat = fatce", "line 3: the unit of column \"fatce\" is missing; use g, mg or \u00B5g"},
        {"fat", "fat =", "line 3: a column name is missing"},
        {"fat", "fat fatce g", "line 3: \"KEY = ...\" expected"},
        {"fat", "fats = fatce g", "line 3: unknown key \"fats\""},
        {"fat", "protein = p g", "line 3: protein is mapped twice (first on line 2)"},
        {"fat", "fat = fatce g extra", "line 3: unexpected text at the end"},
        {"fat", "fat = \"open g", "line 3: a quoted column name is not closed"},
        {"fat", "fat = RE(a g, b g, c g, d g)", "line 3: the unit of column \"RE\" is missing; use g, mg or \u00B5g"},
        {"vitamin_a", "vitamin_a = RE(a g, b g, c g)", "line 9: \",\" expected"},
        {"vitamin_a", "vitamin_a = RE(a g, b g, c g, d g", "line 9: \")\" expected"},
        {"fat", "", "fat is not mapped"},
    };
    for (const Row& r : ROWS) {
        const MappingResult parsed = parse_mapping(mapping_with(r.key, r.line));
        EXPECT_FALSE(parsed.ok) << r.line;
        EXPECT_EQ(parsed.error, r.error) << r.line;
    }
    // Nearly every value is missing here as well, but the name is reported before them.
    EXPECT_EQ(parse_mapping("protein = p g\n").error, "name is not mapped");
}

}  // namespace
}  // namespace orbalix
