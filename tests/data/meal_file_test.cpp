/*
 * Checks the text form of a meal in both directions. Writing turns the slots into lines of grams
 * and food name. Reading goes in two steps: read_meal_text checks the bytes and splits them into
 * entries and comments, then resolve_meal looks the names up in the food table. Either step can
 * stop with a fault that holds a line number and a cause. The foods are chosen so that names
 * collide, are empty or need converting from the table's code page.
 */
#include "data/meal_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/food_fixtures.h"

namespace orbalix {
namespace {

using namespace std::string_view_literals;

// Food 2 and food 4 share a name; food 5 has none; food 6 is "CAFÉ ☺" with a blank after it;
// food 8 is named as food 4 would be written with its number.
const FoodTable FOODS = make_food_table({"APPLES, RAW", "BREAD, WHITE", "MILK, WHOLE", "BREAD, WHITE", "",
                                         "CAF\x90 \x01 ", "WHAT?", "BREAD, WHITE  [#4]"});

// Entries go in through append_meal_entry, so next_slot is kept as well as the slots; more than 50
// entries would fail the expectation here.
Meal meal_of(const std::vector<MealEntry>& entries) {
    Meal meal;
    for (const MealEntry& e : entries) EXPECT_TRUE(append_meal_entry(meal, e.food, e.grams));
    return meal;
}

// Runs both steps and gives a fault from either in the same form, so a row need not say which step
// refuses it. A failed reading is not resolved.
MealResolution read_and_resolve(std::string_view bytes) {
    const MealFileReading reading = read_meal_text(bytes);
    if (!reading.ok) return MealResolution{false, {}, reading.fault};
    return resolve_meal(reading.text, FOODS);
}

TEST(MealFile, WritesNamesThatReadBackAsTheSameFoods) {
    // Food 1 comes twice and food 4 weighs 0 g: both must survive as entries of their own, in this
    // order.
    const Meal meal = meal_of({{1, 120}, {4, 0}, {2, 32767}, {5, 7}, {6, 30}, {8, 1}, {1, 5}});
    const std::string text = write_meal_text(meal, FOODS, {"# breakfast", "  #  kept as written"}, "data/nutr.dat");
    // Weights are right-aligned in five columns. A shared or empty name gets its food number after
    // two blanks. For food 4 that would spell food 8's own name, so a third blank keeps the two
    // apart.
    EXPECT_EQ(text,
              "# ORBALIX meal, made with the food table data/nutr.dat\n"
              "# breakfast\n"
              "  #  kept as written\n"
              "  120  APPLES, RAW\n"
              "    0  BREAD, WHITE   [#4]\n"  // not food 8's name
              "32767  BREAD, WHITE  [#2]\n"
              "    7    [#5]\n"
              "   30  CAFÉ ☺\n"
              "    1  BREAD, WHITE  [#4]\n"
              "    5  APPLES, RAW\n");
    const MealFileReading reading = read_meal_text(text);
    ASSERT_TRUE(reading.ok) << reading.fault.line << ": " << reading.fault.cause;
    // The heading is not among the comments read back, so saving a meal again does not pile up
    // headings.
    EXPECT_EQ(reading.text.comments, (std::vector<std::string>{"# breakfast", "  #  kept as written"}));
    const MealResolution again = resolve_meal(reading.text, FOODS);
    ASSERT_TRUE(again.ok) << again.fault.line << ": " << again.fault.cause;
    EXPECT_EQ(again.meal.slots, meal.slots);
    EXPECT_EQ(again.meal.next_slot, meal.next_slot);
}

TEST(MealFile, TheHeadingNamesAnyTablePathOnOneLineOfUtf8) {
    // The line feed and the byte 0xFF each become a question mark. A line feed kept as it is would
    // end the comment and leave the rest of the path on a line that is neither entry nor comment.
    const std::string text = write_meal_text(Meal{}, FOODS, {}, "a\nb\xff.dat");
    EXPECT_EQ(text, "# ORBALIX meal, made with the food table a?b?.dat\n");
    EXPECT_TRUE(read_meal_text(text).ok);
}

TEST(MealFile, AcceptsTheFormsOfHandWrittenFiles) {
    struct Row {
        std::string_view bytes;
        std::vector<MealEntry> entries;
        std::vector<std::string> comments;
    };
    // The byte order mark is a literal of its own because a hex escape takes every hex digit that
    // follows, here the 1 and 0 of the weight. In the row for food 4 the single blank matters:
    // with two, the text would be the full name of food 8.
    const Row rows[] = {
        {"\xEF\xBB\xBF" "10 MILK, WHOLE\n", {{3, 10}}, {}},
        {"10 MILK, WHOLE\r\n20\tAPPLES, RAW \r\r\n# a \r\n", {{3, 10}, {1, 20}}, {"# a"}},
        {"10 MILK, WHOLE", {{3, 10}}, {}},
        {"  10   MILK, WHOLE \t \n\n   \n", {{3, 10}}, {}},
        {"# ORBALIX meal, made with the food table old.dat\n#mine\n10 MILK, WHOLE\n# later\n",
         {{3, 10}}, {"#mine", "# later"}},
        // Only the program's own heading is left out, not a comment that begins as it does.
        {"# ORBALIX meal, made with the food table\n# ORBALIX meal plan\n10 MILK, WHOLE\n",
         {{3, 10}}, {"# ORBALIX meal plan"}},
        {"00010 CAFÉ ☺\n", {{6, 10}}, {}},         // the table's trailing blank is not written
        {"1 BREAD, WHITE [#4]\n", {{4, 1}}, {}},  // one blank before the number is enough
        {"", {}, {}},
    };
    for (const Row& r : rows) {
        const MealFileReading reading = read_meal_text(r.bytes);
        ASSERT_TRUE(reading.ok) << r.bytes << " -> " << reading.fault.line << ": " << reading.fault.cause;
        EXPECT_EQ(reading.text.comments, r.comments) << r.bytes;
        const MealResolution resolution = resolve_meal(reading.text, FOODS);
        ASSERT_TRUE(resolution.ok) << r.bytes << " -> " << resolution.fault.cause;
        EXPECT_EQ(resolution.meal.slots, meal_of(r.entries).slots) << r.bytes;
    }
}

TEST(MealFile, RefusesEachFaultWithItsLine) {
    std::string fifty_one;
    for (int i = 0; i < 51; ++i) fifty_one += "1 MILK, WHOLE\n";
    const std::string too_large = "# " + std::string(MEAL_FILE_MAX_BYTES, 'x') + "\n";
    struct Row {
        std::string_view bytes;
        int line;
        std::string_view cause;
    };
    const Row rows[] = {
        {too_large, 0, "larger than 64 KiB"},
        {"1 MILK, WHOLE\n2 CAF\xC9\n", 2, "not UTF-8 text (byte 0xC9)"},
        {"1 MILK, WHOLE\n\xC1\x81\n", 2, "not UTF-8 text (byte 0xC1)"},  // an overlong "A"
        {"# a\n1 MILK\0, WHOLE\n"sv, 2, "not text (a zero byte)"},
        {"\n32768 MILK, WHOLE\n", 2, "the weight 32768 is not a whole number of grams from 0 to 32767"},
        {"-5 MILK, WHOLE\n", 1, "the weight -5 is not a whole number"},
        {"12.5 MILK, WHOLE\n", 1, "the weight 12.5 is not a whole number"},
        {"99999999999 MILK, WHOLE\n", 1, "the weight 99999999999 is not"},
        {"# a\n\nMILK, WHOLE 10\n", 3, "neither an entry (grams, then a food's name) nor a comment (#)"},
        {"10g MILK, WHOLE\n", 1, "neither an entry"},
        {"1 MILK, WHOLE\n120\n", 2, "the weight 120 is not followed by a food's name"},
        {fifty_one, 51, "more than 50 entries; a meal holds at most 50"},
        {"1 MILK, WHOLE\n1 APPLE PIE\n", 2,
         "\"APPLE PIE\" is not a food of the table; food 1, \"APPLES, RAW\", begins with \"APPLE\""},
        {"1 milk\n", 1, "\"milk\" is not a food of the table; food 3, \"MILK, WHOLE\", begins with \"milk\""},
        {"1 PEARS\n", 1, "\"PEARS\" is not a food of the table"},
        {"1 WHAT€\n", 1, "\"WHAT€\" is not a food of the table"},  // € is no byte of the code page, not '?'
        {"1 BREAD, WHITE\n", 1,
         "\"BREAD, WHITE\" is the name of foods 2 and 4 of the table; write \"BREAD, WHITE  [#2]\""},
        {"1 BREAD, WHITE  [#3]\n", 1, "food 3 of the table is \"MILK, WHOLE\", not \"BREAD, WHITE\""},
    };
    for (const Row& r : rows) {
        const MealResolution got = read_and_resolve(r.bytes);
        // The first row is larger than 64 KiB, so messages show at most 40 bytes of the input.
        const std::string_view shown = r.bytes.substr(0, 40);
        EXPECT_FALSE(got.ok) << shown;
        EXPECT_EQ(got.fault.line, r.line) << shown;
        // Only the beginning is compared, so a row may give a cause in part; text after it goes
        // unchecked.
        EXPECT_TRUE(got.fault.cause.starts_with(r.cause)) << shown << " -> " << got.fault.cause;
    }
}

}  // namespace
}  // namespace orbalix
