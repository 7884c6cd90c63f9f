/*
 * Each expected report is put together from small text builders and compared, byte for byte, with
 * what a scripted platform received while print_report ran on a session's meal. The platform keeps
 * two streams: printed holds each byte that was sent, accepted only those it answered with the
 * good status, so they differ once a fault is scripted. Statuses and keys have to be queued before
 * print() is called, because the report runs to its end, an abort or an exception within that one
 * call. The later tests cover faults, a printer that cannot be opened and an empty meal.
 */
#include "report/printed_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/screen_fixture.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// The report's layout, written out here on its own so that the stream is checked against it.
constexpr std::array<std::string_view, 13> LABELS = {
    " Protein ____________________ ", " Fat ________________________ ",
    " Carbohydrates (Available)___ ", " Water ______________________ ",
    " Calcium ____________________ ", " Iron _______________________ ",
    " Sodium _____________________ ", " Retinol/Carotene Equiv A ___ ",
    " Thiamin B __________________ ", " Riboflavin B _______________ ",
    " Nicotinic Acid B ___________ ", " Ascorbic Acid C ____________ ",
    " Cholesterol ________________ ",
};
// Units are padded to two columns, so every nutrient line has the same length. \xE6 is the micro
// sign in code page 437, and the escape ends before the g because g is no hexadecimal digit.
constexpr std::array<std::string_view, 13> BASE_UNITS = {
    "g ", "g ", "g ", "g ", "mg", "mg", "mg", "\xE6g", "mg", "mg", "mg", "mg", "mg"};
// Each unit here is a thousand times the one at the same index in BASE_UNITS, so the two tables
// must keep the same order.
constexpr std::array<std::string_view, 13> LARGE_UNITS = {"kg", "kg", "kg", "kg", "g ", "g ", "g ",
                                                          "mg", "g ", "g ", "g ", "g ", "g "};

// The form feed comes first, so the first page starts with one too, and counting form feeds counts
// page headers.
std::string header() {
    return "\f\n            NUTRITION   ANALYSIS  -  " + std::string(MAKER_NOTICE);
}

// Thirteen nutrient lines, each amount a ten-column number text in the given units.
std::string lines(const std::array<std::string_view, 13>& numbers,
                  const std::array<std::string_view, 13>& units) {
    // A line is 30 columns of label, 10 of number, a space, 2 of unit and the line feed, 44 bytes
    // in all. The abort test relies on these widths to find a byte inside an amount.
    std::string out;
    for (std::size_t k = 0; k < 13; ++k)
        out.append(LABELS[k]).append(numbers[k]).append(" ").append(units[k]).append("\n");
    return out;
}

// The thirteen views share the caller's text and do not own it, so that text must outlive the
// array.
std::array<std::string_view, 13> all(std::string_view number) {
    std::array<std::string_view, 13> numbers;
    numbers.fill(number);
    return numbers;
}

// The weight is not padded to a width: its first digit stands in the same column for 0 g as for
// 150 g, and the line grows with the digits. The body is the entry's thirteen nutrient lines,
// already built.
std::string entry(int n, std::string_view name, std::string_view grams, const std::string& body) {
    return "\n\n Food _______ " + std::to_string(n) + "  " + std::string(name) + "\n\n" +
           " Weight _____________________       " + " " + std::string(grams) + " g\n" + body;
}

// The totals always get a page header of their own, even when the last page of entries has room
// left.
std::string totals_page(const std::string& body) {
    return header() + "\n\n T O T A L\n\n" + body;
}

// A meal on the scripted platform; foods 1.. carry the given names and every value 0.
struct ReportFixture {
    // The platform is declared before the session because members are initialised in that order
    // and the session is built on it.
    ScriptedPlatform platform;
    Session session{platform};

    explicit ReportFixture(std::initializer_list<std::string_view> names) {
        session.foods = make_food_table(names);
        // make_food_table fills in values of its own, so they are cleared here; the expected
        // amounts then depend only on what a test sets.
        for (int n = 1; n <= FOOD_COUNT; ++n) set_values(n, 0.0f);
    }
    void set_values(int food, float value) {
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            session.foods[static_cast<std::size_t>(food)].set_value(k, value);
    }
    void add(int food, int grams) {
        // A refused entry is reported here, since otherwise it would only show up as a puzzling
        // difference in the stream.
        EXPECT_TRUE(append_meal_entry(session.meal, static_cast<std::int16_t>(food),
                                      static_cast<std::int16_t>(grams)));
    }
    void print() { print_report(session); }
};

TEST(PrintReport, PagesOfThreeEntriesThenTheTotals) {
    struct Row {
        int entries;
        std::string_view total;
        int headers;
    };
    // Headers are the pages of three entries, rounded up, plus one for the totals: 50 entries fill
    // 17 pages, which gives 18. Each entry adds 1.5 to each nutrient, so the total is 50 * 1.5 =
    // 75.000.
    static constexpr Row ROWS[] = {
        {1, "     1.500", 2}, {3, "     4.500", 2}, {4, "     6.000", 3}, {50, "    75.000", 18}};
    static constexpr std::array<std::string_view, 3> NAMES = {"APPLE", "BREAD, WHITE", "CHEESE"};
    for (const Row& r : ROWS) {
        ReportFixture meal{NAMES[0], NAMES[1], NAMES[2]};
        std::string expected;
        for (int n = 1; n <= r.entries; ++n) {
            // Foods are taken in turn, 1, 2, 3, 1 and so on, so entry 4 is food 1 again and an
            // entry's number is told apart from its food's number.
            const int food = (n - 1) % 3 + 1;
            meal.set_values(food, 1.5f);
            meal.add(food, 100);
            if (n % 3 == 1) expected += header();  // entries 1, 4, 7, ... begin a page
            expected += entry(n, NAMES[static_cast<std::size_t>(food - 1)], "100",
                              lines(all("     1.500"), BASE_UNITS));
        }
        expected += totals_page(lines(all(r.total), BASE_UNITS));
        meal.print();

        EXPECT_EQ(meal.platform.accepted, expected) << r.entries << " entries";
        EXPECT_EQ(meal.platform.printed, expected);
        // The form feeds are counted in the expected text, which checks the paging rule of the
        // loop above against the table's own figure.
        EXPECT_EQ(std::count(expected.begin(), expected.end(), '\f'), r.headers);
        EXPECT_EQ(meal.platform.printed.find('\r'), std::string::npos) << "no carriage returns";
        EXPECT_EQ(meal.platform.printer_opens, 1);
        EXPECT_EQ(meal.platform.printer_closes, 1);
        EXPECT_EQ(meal.platform.printer_finishes, 1) << "the whole report is finished once";
        EXPECT_TRUE(meal.platform.frames.empty()) << "the screen shows nothing new";
        EXPECT_TRUE(cursor_hidden(meal.session.console.screen.cursor_shape));
        // With no prompt shown the attribute ends as 0x4F; the tests where a prompt was drawn and
        // erased end with 0xFF.
        EXPECT_EQ(meal.session.console.current_attribute, 0x4F);
    }
}

// Amounts are the food's value times grams / 100, and each line picks its unit by itself. For 150
// g, protein is 20 * 1.5 = 30 g, while calcium is 800 * 1.5 = 1200 mg and so prints as 1.200 g.
TEST(PrintReport, WorkedExampleFifthEntry) {
    ReportFixture meal{"APPLE", "BEEF, MINCED"};
    meal.set_values(1, 1.5f);
    FoodRecord& beef = meal.session.foods[2];
    beef.set_value(1, 20.0f);   // protein
    beef.set_value(5, 800.0f);  // calcium
    beef.set_value(8, 0.5f);    // retinol/carotene equivalents
    for (int n = 1; n <= 4; ++n) meal.add(1, 100);
    meal.add(2, 150);
    meal.print();

    const std::string apple = lines(all("     1.500"), BASE_UNITS);
    // This entry and the totals are written out in full instead of through lines(), so the
    // helper's layout is checked as well.
    const std::string fifth =
        "\n\n Food _______ 5  BEEF, MINCED\n\n"
        " Weight _____________________        150 g\n"
        " Protein ____________________     30.000 g \n"
        " Fat ________________________      0.000 g \n"
        " Carbohydrates (Available)___      0.000 g \n"
        " Water ______________________      0.000 g \n"
        " Calcium ____________________      1.200 g \n"
        " Iron _______________________      0.000 mg\n"
        " Sodium _____________________      0.000 mg\n"
        " Retinol/Carotene Equiv A ___      0.750 \xE6g\n"
        " Thiamin B __________________      0.000 mg\n"
        " Riboflavin B _______________      0.000 mg\n"
        " Nicotinic Acid B ___________      0.000 mg\n"
        " Ascorbic Acid C ____________      0.000 mg\n"
        " Cholesterol ________________      0.000 mg\n";
    // Totals are summed in base units before the unit is chosen: calcium is 4 * 1.5 + 1200 = 1206
    // mg, printed as 1.206 g, and protein is 4 * 1.5 + 30 = 36 g.
    const std::string totals =
        " Protein ____________________     36.000 g \n"
        " Fat ________________________      6.000 g \n"
        " Carbohydrates (Available)___      6.000 g \n"
        " Water ______________________      6.000 g \n"
        " Calcium ____________________      1.206 g \n"
        " Iron _______________________      6.000 mg\n"
        " Sodium _____________________      6.000 mg\n"
        " Retinol/Carotene Equiv A ___      6.750 \xE6g\n"
        " Thiamin B __________________      6.000 mg\n"
        " Riboflavin B _______________      6.000 mg\n"
        " Nicotinic Acid B ___________      6.000 mg\n"
        " Ascorbic Acid C ____________      6.000 mg\n"
        " Cholesterol ________________      6.000 mg\n";
    // Entry 5 follows entry 4 without a header, since it is the second entry of the second page.
    const std::string expected = header() + entry(1, "APPLE", "100", apple) +
                                 entry(2, "APPLE", "100", apple) + entry(3, "APPLE", "100", apple) +
                                 header() + entry(4, "APPLE", "100", apple) + fifth +
                                 totals_page(totals);
    EXPECT_EQ(meal.platform.accepted, expected);
}

TEST(PrintReport, UnitSwitchZeroWeightAndNamesInFull) {
    // A name field of 50 bytes with no zero byte, followed at once by the values' bytes.
    const std::string full_name = "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvw";
    struct Row {
        std::string_view name;
        float value;
        int grams;
        std::string_view number;  // of the entry and of the total alike
        bool large;
    };
    // The unit is chosen from the amount before it is rounded to three decimals. 999.9995f is held
    // as about 999.99951, which is below 1000 and keeps the base unit, yet its text rounds up to
    // 1000.000.
    const Row rows[] = {
        {"SUGAR", 1000.0f, 100, "     1.000", true},         // exactly 1000.0 switches
        {"SALT", 999.9995f, 100, "  1000.000", false},       // just below: stays, prints 1000.000
        {"CAF\x82 AU LAIT", 12.5f, 0, "     0.000", false},  // 0 g: weight 0, base units
        {full_name, 2.0f, 100, "     2.000", false},
    };
    for (const Row& r : rows) {
        ReportFixture meal{r.name};
        // All thirteen nutrients get the same value, so one entry tries the switch on every line,
        // and with a single entry the total equals it.
        meal.set_values(1, r.value);
        meal.add(1, r.grams);
        meal.print();
        const auto& units = r.large ? LARGE_UNITS : BASE_UNITS;
        const std::string body = lines(all(r.number), units);
        const std::string expected =
            header() + entry(1, r.name, std::to_string(r.grams), body) + totals_page(body);
        EXPECT_EQ(meal.platform.accepted, expected) << r.name;
    }
}

// Aborting: the stream ends at the aborted byte, the device is closed, totals never follow.
TEST(PrintReport, AbortEndsTheReportWhereItIs) {
    const std::string page_one = header() +
                                 entry(1, "APPLE", "100", lines(all("     0.000"), BASE_UNITS)) +
                                 entry(2, "APPLE", "100", lines(all("     0.000"), BASE_UNITS)) +
                                 entry(3, "APPLE", "100", lines(all("     0.000"), BASE_UNITS));
    const std::string four = page_one + header() +
                             entry(4, "APPLE", "100", lines(all("     0.000"), BASE_UNITS)) +
                             totals_page(lines(all("     0.000"), BASE_UNITS));
    struct Row {
        std::string_view where;
        // Index of the refused byte in the full report, and so also the number of bytes accepted
        // before it.
        std::size_t at;
    };
    const std::size_t second_entry = four.find("Food _______ 2");
    const Row rows[] = {
        {"the second entry's name", second_entry + 15},
        {"the second entry's calcium amount", four.find(" Calcium", second_entry) + 36},
        {"the second page header", page_one.size() + 20},
        {"the totals heading", four.find("T O T A L") + 2},
        {"the last byte", four.size() - 1},
    };
    for (const Row& r : rows) {
        ReportFixture meal{"APPLE"};
        for (int n = 1; n <= 4; ++n) meal.add(1, 100);
        // The first r.at bytes are accepted and the next one is refused. At the prompt 'x' is
        // ignored and 'a' aborts, so the refused byte appears in printed but not in accepted.
        meal.platform.statuses.assign(r.at, 0x10);
        meal.platform.statuses.push_back(0x08);
        meal.platform.add_keys({'x', 'a'});
        meal.print();
        EXPECT_EQ(meal.platform.accepted, four.substr(0, r.at)) << r.where;
        EXPECT_EQ(meal.platform.printed, four.substr(0, r.at + 1)) << r.where;
        EXPECT_EQ(meal.platform.printer_closes, 1) << r.where;
        EXPECT_EQ(meal.platform.printer_finishes, 0) << r.where << ": an aborted report";
        EXPECT_TRUE(meal.platform.keys.empty()) << r.where;
        // The prompt's 33 columns are blank again once the abort has been answered.
        EXPECT_EQ(meal.session.console.screen.text_at(23, 22, 33), std::string(33, ' '));
        EXPECT_EQ(meal.session.console.current_attribute, 0xFF);
    }
}

TEST(PrintReport, RetryGoesOnAsIfNothingHappened) {
    ReportFixture meal{"APPLE"};
    meal.add(1, 100);
    meal.platform.statuses.assign(100, 0x10);
    // Byte 100 is refused twice and goes through on the third try; when the scripted statuses run
    // out, the platform accepts what follows.
    meal.platform.statuses.insert(meal.platform.statuses.end(), {0x20, 0x90});
    meal.platform.add_keys({'r', 'R'});
    meal.print();
    const std::string expected = header() +
                                 entry(1, "APPLE", "100", lines(all("     0.000"), BASE_UNITS)) +
                                 totals_page(lines(all("     0.000"), BASE_UNITS));
    EXPECT_EQ(meal.platform.accepted, expected);
    // The two extra copies are the refused attempts, and the accepted third one is the first byte
    // of substr(100).
    EXPECT_EQ(meal.platform.printed,
              expected.substr(0, 100) + std::string(2, expected[100]) + expected.substr(100));
    EXPECT_EQ(meal.platform.tones.size(), 2u);
    EXPECT_EQ(meal.platform.printer_closes, 1);
}

TEST(PrintReport, DeviceIsClosedWhenInputEndsAtAPrompt) {
    ReportFixture meal{"APPLE"};
    meal.add(1, 100);
    // The third byte is refused and no key is queued, so the prompt's wait for an answer throws.
    // The device has to be closed while the exception passes through print_report.
    meal.platform.statuses.assign({0x10, 0x10, 0x08});
    EXPECT_THROW(meal.print(), InputClosed);
    EXPECT_EQ(meal.platform.printer_closes, 1);
}

TEST(PrintReport, CannotOpenThePrinter) {
    ReportFixture meal{"APPLE"};
    meal.add(1, 100);
    meal.platform.printer_can_open = false;
    meal.platform.add_keys({KEY_F1});  // any key, one without a character included
    meal.print();

    EXPECT_EQ(meal.platform.printed, "");
    // The failed attempt counts as an open, and there is no second one: any key dismisses the
    // message without a retry.
    EXPECT_EQ(meal.platform.printer_opens, 1);
    EXPECT_EQ(meal.platform.printer_closes, 0) << "nothing was opened";
    EXPECT_EQ(meal.platform.tones, (std::vector<Tone>{{500, 120}}));
    ASSERT_EQ(meal.platform.frames.size(), 2u);  // the beep, then the wait for a key
    const Screen& waiting = meal.platform.frames[1];
    // The historic spelling of the message is deliberate.
    EXPECT_EQ(waiting.text_at(23, 22, 35), " Cann't Open LPT1  - Press Any Key ");
    // Runs are written as attribute*width and add up to the row's 80 columns. Columns are counted
    // from 1, so text at column 23 has 22 untouched cells before it.
    EXPECT_EQ(attribute_runs(waiting, 22), "07*22 4F*35 07*23");
    const Screen& after = meal.session.console.screen;
    EXPECT_EQ(after.text_at(23, 22, 35), std::string(35, ' '));
    EXPECT_EQ(attribute_runs(after, 22), "07*22 FF*35 07*23");
    EXPECT_EQ(meal.session.console.current_attribute, 0xFF);
    EXPECT_TRUE(cursor_hidden(after.cursor_shape));
}

TEST(PrintReport, EmptyMealDoesNothing) {
    ReportFixture meal{"APPLE"};
    // A copy of the whole screen is kept, because a report that does print hides the cursor, and
    // even that change would show in the comparison.
    const Screen before = meal.session.console.screen;
    meal.print();
    EXPECT_EQ(meal.platform.printer_opens, 0);
    EXPECT_TRUE(meal.platform.frames.empty() && meal.platform.tones.empty());
    EXPECT_EQ(meal.session.console.screen, before) << "the cursor is not touched either";
}

}  // namespace
}  // namespace orbalix
