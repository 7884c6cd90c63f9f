/*
 * Runs the analysis viewer on scripted keys and compares the frames it presents, cell for cell or
 * by their texts, along with the meal it leaves behind. A Viewer fixture sets up foods, meal and
 * keys in that order, run plays the script to its end, and the tests then read the frames the
 * platform kept. The viewer presents a frame before each key it reads, and opening the delete box
 * adds one more, so a script of n keys with d deletes gives n + d frames.
 */
#include "views/analysis_viewer.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/screen_fixture.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// 150 g of one food whose values exercise every output form: grams never switched, the
// switch at 1000, a value just below 1000 that rounds up, negative and not-a-number values.
inline const ScreenFixture APPLE_PAGE{{
    "                                                                                ",
    "                        ┌─────────────────────────────┐                         ",
    "                        │      ORBALIX  ANALYSIS      │                         ",
    "                        └─────────────────────────────┘                         ",
    "                                                                                ",
    "                                                                                ",
    "       Food  1 _______ APPLE, RAW                                               ",
    "       Weight ____________________________       150 g                          ",
    "       Protein ___________________________  1500.000 g                          ",
    "       Fat _______________________________     3.750 g                          ",
    "       Carbohydrates (Available) _________     0.150 g                          ",
    "       Water _____________________________    99.900 g                          ",
    "       Calcium ___________________________     1.200 g                          ",
    "       Iron ______________________________     3.750 mg                         ",
    "       Sodium ____________________________   999.999 mg                         ",
    "       Retinol/Carotene Equiv A __________     1.500 mg                         ",
    "       Thiamin B _________________________     0.000 mg                         ",
    "       Riboflavin ________________________ -6000.000 mg                         ",
    "       Nicotinic Acid B __________________       nan mg                         ",
    "       Ascorbic Acid _____________________  1000.000 mg                         ",
    "       Cholesterol                            15.000 mg                         ",
    "                                                                                ",
    "                                                                                ",
    "                 PgUp/PgDn - Scroll  Esc - Quit  Del - Delete                   ",
    "                                                                                ",
}, {
    "F1*80",
    "F1*24 4E*31 F1*25",
    "F1*24 4E*31 F1*25",
    "F1*24 4E*31 F1*25",
    "F1*80",
    "1F*80",
    "1F*6 4E*6 1F*68",
    "1F*6 4E*8 1F*66",
    "1F*6 4E*9 1F*65",
    "1F*6 4E*5 1F*69",
    "1F*6 4E*27 1F*47",
    "1F*6 4E*7 1F*67",
    "1F*6 4E*9 1F*65",
    "1F*6 4E*6 1F*68",
    "1F*6 4E*8 1F*66",
    "1F*6 4E*26 1F*48",
    "1F*6 4E*11 1F*63",
    "1F*6 4E*12 1F*62",
    "1F*6 4E*18 1F*56",
    "1F*6 4E*15 1F*59",
    "1F*6 4E*13 1F*61",
    "1F*80",
    "F1*80",
    "F1*16 4E*46 F1*18",
    "F1*80",
}};

// The same meal's totals, drawn over its entry page.
inline const ScreenFixture APPLE_TOTALS{{
    "                                                                                ",
    "                        ┌─────────────────────────────┐                         ",
    "                        │      ORBALIX  ANALYSIS      │                         ",
    "                        └─────────────────────────────┘                         ",
    "                                                                                ",
    "                                                                                ",
    "       T O T A L                                                                ",
    "                                                                                ",
    "       Protein ___________________________   1500.000 g                         ",
    "       Fat _______________________________      3.750 g                         ",
    "       Carbohydrates (Available) _________      0.150 g                         ",
    "       Water _____________________________     99.900 g                         ",
    "       Calcium ___________________________      1.200 g                         ",
    "       Iron ______________________________      3.750 mg                        ",
    "       Sodium ____________________________    999.999 mg                        ",
    "       Retinol/Carotene Equiv A __________      1.500 mg                        ",
    "       Thiamin B _________________________      0.000 mg                        ",
    "       Riboflavin ________________________  -6000.000 mg                        ",
    "       Nicotinic Acid B __________________        nan mg                        ",
    "       Ascorbic Acid _____________________   1000.000 mg                        ",
    "       Cholesterol                             15.000 mg                        ",
    "                                                                                ",
    "                                                                                ",
    "                           Press Any Key To Continue                            ",
    "                                                                                ",
}, {
    "F1*80",
    "F1*24 4E*31 F1*25",
    "F1*24 4E*31 F1*25",
    "F1*24 4E*31 F1*25",
    "F1*80",
    "1F*80",
    "1F*6 4E*11 1F*63",
    "1F*80",
    "1F*6 4E*9 1F*65",
    "1F*6 4E*5 1F*69",
    "1F*6 4E*27 1F*47",
    "1F*6 4E*7 1F*67",
    "1F*6 4E*9 1F*65",
    "1F*6 4E*6 1F*68",
    "1F*6 4E*8 1F*66",
    "1F*6 4E*26 1F*48",
    "1F*6 4E*11 1F*63",
    "1F*6 4E*12 1F*62",
    "1F*6 4E*18 1F*56",
    "1F*6 4E*15 1F*59",
    "1F*6 4E*13 1F*61",
    "1F*80",
    "F1*80",
    "F1*16 FF*10 4E*27 FF*9 F1*18",
    "F1*80",
}};

// A session with a meal of the given foods (numbers into a table of named foods) and weights.
struct Viewer {
    // Declared before the session, which is built on it and refers to it; members are made in this
    // order and destroyed in reverse.
    ScriptedPlatform platform;
    Session session{platform};

    Viewer(std::initializer_list<std::string_view> names,
           std::initializer_list<MealEntry> entries, std::initializer_list<KeyCode> keys) {
        // Foods are numbered from 1 in the order of the names. Numbers past the names still have
        // foods, called FILLER and their number, which the test of a full meal uses.
        session.foods = make_food_table(names);
        // A refused entry would make a test run on a smaller meal than it asks for, so it is
        // reported here. A constructor cannot use the ASSERT forms, because they return from the
        // function.
        for (const MealEntry& e : entries)
            EXPECT_TRUE(append_meal_entry(session.meal, e.food, e.grams));
        platform.add_keys(keys);
    }
    Viewer(const Viewer&) = delete;  // the session holds a reference to the platform

    // Runs the viewer; the script must hold exactly the keys it reads.
    void run() {
        // True means that there was a meal to show; an empty one gives false and is tested without
        // this helper.
        EXPECT_TRUE(show_analysis(session));
        EXPECT_TRUE(platform.keys.empty()) << platform.keys.size() << " keys left unread";
    }

    // What each presented frame showed on row 7 and as the weight, blanks around them left off.
    [[nodiscard]] std::vector<std::string> shown_entries() const {
        // A page gives a text such as "Food  1 _______ ALPHA|100 g". The totals have nothing on
        // row 8, so they give "T O T A L|" with an empty weight.
        std::vector<std::string> shown;
        for (const Screen& frame : platform.frames)
            shown.push_back(trimmed(frame.text_at(1, 7, 80)) + "|" + trimmed(frame.text_at(43, 8, 12)));
        return shown;
    }

    // The end is cut first. For a text of blanks find_last_not_of gives npos, and npos + 1 wraps
    // to 0, so everything is erased; the second erase then works on an empty text and does
    // nothing.
    static std::string trimmed(std::string text) {
        text.erase(text.find_last_not_of(' ') + 1);
        return text.erase(0, text.find_first_not_of(' '));
    }
};

// The meal of APPLE_PAGE: 150 g of food 1.
struct AppleViewer : Viewer {
    explicit AppleViewer(std::initializer_list<KeyCode> keys) : Viewer{{"APPLE, RAW"}, {{1, 150}}, keys} {
        // Amounts per 100 g, so the page shows them times 1.5. Calcium: 800 mg becomes 1200 mg and
        // is shown as 1.200 g. Ascorbic acid becomes about 999.99994 mg, which is below 1000 and
        // stays in mg though it rounds to 1000.000. Riboflavin becomes -6000 mg, and a negative
        // amount is not switched.
        static constexpr float VALUES[NUTRIENT_COUNT] = {
            1000.0f, 2.5f, 0.1f, 66.6f, 800.0f, 2.5f, 666.666f, 1000.0f,
            0.0f, -4000.0f, std::numeric_limits<float>::quiet_NaN(), 666.6666259765625f, 10.0f,
        };
        // Nutrients are numbered from 1 and the array from 0. The values replace those of the
        // table before the viewer runs, since the constructor ends before run is called.
        for (int k = 1; k <= NUTRIENT_COUNT; ++k) session.foods[1].set_value(k, VALUES[k - 1]);
    }
};

TEST(AnalysisViewer, EmptyMealDrawsNothingAndReadsNoKey) {
    Viewer v{{}, {}, {KEY_ESC}};
    // Puts something on the screen first, so that the comparison at the end would notice if the
    // viewer cleared or drew anything.
    draw_main_screen(v.session.console);
    const Screen before = v.session.console.screen;
    EXPECT_FALSE(show_analysis(v.session));
    EXPECT_TRUE(v.platform.frames.empty());
    // The Esc is still waiting, so the caller's next read gets it.
    EXPECT_EQ(v.platform.keys.size(), 1u);
    EXPECT_EQ(v.session.console.screen, before);
}

TEST(AnalysisViewer, OneEntryPageAndTotalsCellForCell) {
    AppleViewer v({KEY_PGDN, KEY_PGUP, KEY_ENTER, KEY_UP, 'a', KEY_F3, KEY_ESC, 'q'});
    v.run();
    // Eight keys and no delete give eight frames. Frames 0 to 6 are the page as each of the first
    // seven keys is awaited; Esc, the seventh, brings up the totals, and q leaves them.
    ASSERT_EQ(v.platform.frames.size(), 8u);
    EXPECT_TRUE(screen_matches(v.platform.frames[0], APPLE_PAGE));
    EXPECT_EQ(v.platform.frames[0].cursor_shape, HIDDEN_CURSOR_SHAPE);
    for (std::size_t i = 1; i < 7; ++i)  // PgDn on the only entry, PgUp and other keys: the same page
        EXPECT_EQ(v.platform.frames[i], v.platform.frames[0]) << "frame " << i;
    EXPECT_TRUE(screen_matches(v.platform.frames[7], APPLE_TOTALS));
    EXPECT_EQ(v.session.console.screen, v.platform.frames.back());  // the caller redraws
    // Looking through the pages leaves the meal as it was, with the entry in slot 1 and slot 2
    // next to be filled.
    EXPECT_EQ(v.session.meal.slots[1], (MealEntry{1, 150}));
    EXPECT_EQ(v.session.meal.next_slot, 2);
    EXPECT_TRUE(v.platform.tones.empty());
}

TEST(AnalysisViewer, DeleteInTheMiddleShowsTheNextEntryAtTheSamePosition) {
    Viewer v{{"ALPHA", "BRAVO", "CHARLIE"}, {{1, 100}, {2, 200}, {3, 300}},
             {KEY_PGDN, KEY_DEL, 'Y', KEY_PGDN, KEY_PGUP, KEY_ESC, 'x'}};
    v.run();
    // Seven keys and one delete give eight frames. Deleting at position 2 moves CHARLIE from slot
    // 3 into slot 2, so the position stays and the entry under it changes. PgDn then has nowhere
    // to go and PgUp steps back to ALPHA.
    EXPECT_EQ(v.shown_entries(), (std::vector<std::string>{
                                     "Food  1 _______ ALPHA|100 g",
                                     "Food  2 _______ BRAVO|200 g",
                                     "Food  2 _______ BRAVO|200 g",  // the box opens: its tone
                                     "Food  2 _______ BRAVO|200 g",  // waiting for Y
                                     "Food  2 _______ CHARLIE|300 g",
                                     "Food  2 _______ CHARLIE|300 g",  // PgDn past the last
                                     "Food  1 _______ ALPHA|100 g",
                                     "T O T A L|",
                                 }));
    EXPECT_EQ(v.session.meal.slots[1], (MealEntry{1, 100}));
    EXPECT_EQ(v.session.meal.slots[2], (MealEntry{3, 300}));
    // The slot freed at the end is emptied, not left with a second copy of CHARLIE, and next_slot
    // goes from 4 to 3.
    EXPECT_EQ(v.session.meal.slots[3], MealEntry{});
    EXPECT_EQ(v.session.meal.next_slot, 3);
    // One delete box gives one tone. The totals below are 1.01 + 3 x 3.01 = 10.04; with the 200 g
    // of BRAVO they would be 14.06.
    EXPECT_EQ(v.platform.tones, (std::vector<Tone>{{800, 150}}));
    // Protein of 100 g of food 1 (1.01 per 100 g) and 300 g of food 3 (3.01): BRAVO is gone.
    EXPECT_EQ(v.platform.frames.back().text_at(43, 9, 13), "     10.040 g");
}

TEST(AnalysisViewer, DeleteTheLastOfSeveralStepsBackOnce) {
    // An entry of 0 g is still an entry with a page and a slot. The answer is a small y here,
    // which deletes just as Y does.
    Viewer v{{"ALPHA", "BRAVO"}, {{1, 100}, {2, 0}}, {KEY_PGDN, KEY_DEL, 'y', KEY_ESC, 'x'}};
    v.run();
    // After the delete position 2 holds nothing, so the viewer goes to position 1. It does so
    // once, and Esc then leads to the totals as usual.
    EXPECT_EQ(v.shown_entries(), (std::vector<std::string>{
                                     "Food  1 _______ ALPHA|100 g",
                                     "Food  2 _______ BRAVO|0 g",
                                     "Food  2 _______ BRAVO|0 g",
                                     "Food  2 _______ BRAVO|0 g",
                                     "Food  1 _______ ALPHA|100 g",
                                     "T O T A L|",
                                 }));
    EXPECT_EQ(v.session.meal.slots[2], MealEntry{});
    EXPECT_EQ(v.session.meal.next_slot, 2);
}

TEST(AnalysisViewer, DeleteTheOnlyEntryRestsOnPositionZeroThenTotalsOfZero) {
    AppleViewer v({KEY_DEL, 'Y', KEY_PGDN, KEY_PGUP, 'z', KEY_DEL, 'Y', KEY_ESC, KEY_ENTER});
    v.run();
    const auto& frames = v.platform.frames;
    // Nine keys and two deletes give eleven frames: 0 is the page, 1 and 2 the box, 3 to 6 the
    // empty page, 7 and 8 the box again, 9 the empty page and 10 the totals.
    ASSERT_EQ(frames.size(), 11u);
    // With the last entry gone the viewer stays open on position 0, which shows a food without a
    // name and zeros. Zero is below the switch at 1000, so each amount stands in its smaller unit,
    // micrograms for retinol. Rows are compared from row 7 on.
    EXPECT_TRUE(rows_match(frames[3], 7, {
        "       Food  0 _______                                                          ",
        "       Weight ____________________________         0 g                          ",
        "       Protein ___________________________     0.000 g                          ",
        "       Fat _______________________________     0.000 g                          ",
        "       Carbohydrates (Available) _________     0.000 g                          ",
        "       Water _____________________________     0.000 g                          ",
        "       Calcium ___________________________     0.000 mg                         ",
        "       Iron ______________________________     0.000 mg                         ",
        "       Sodium ____________________________     0.000 mg                         ",
        "       Retinol/Carotene Equiv A __________     0.000 µg                         ",
        "       Thiamin B _________________________     0.000 mg                         ",
        "       Riboflavin ________________________     0.000 mg                         ",
        "       Nicotinic Acid B __________________     0.000 mg                         ",
        "       Ascorbic Acid _____________________     0.000 mg                         ",
        "       Cholesterol                             0.000 mg                         ",
    }));
    // Frames 7 and 8 are left out because they show the delete box over the page.
    for (std::size_t i : {4u, 5u, 6u, 9u})  // PgDn, PgUp, another key, a Del answered with Y
        EXPECT_EQ(frames[i], frames[3]) << "frame " << i;
    EXPECT_TRUE(rows_match(frames[10], 9, {
        "       Protein ___________________________      0.000 g                         ",
        "       Fat _______________________________      0.000 g                         ",
        "       Carbohydrates (Available) _________      0.000 g                         ",
        "       Water _____________________________      0.000 g                         ",
        "       Calcium ___________________________      0.000 mg                        ",
        "       Iron ______________________________      0.000 mg                        ",
        "       Sodium ____________________________      0.000 mg                        ",
        "       Retinol/Carotene Equiv A __________      0.000 µg                        ",
        "       Thiamin B _________________________      0.000 mg                        ",
        "       Riboflavin ________________________      0.000 mg                        ",
        "       Nicotinic Acid B __________________      0.000 mg                        ",
        "       Ascorbic Acid _____________________      0.000 mg                        ",
        "       Cholesterol                              0.000 mg                        ",
    }));
    // The second delete found no entry to take away: the list stays empty and next_slot stays at
    // 1, the first slot, and does not fall below it.
    EXPECT_EQ(v.session.meal.slots, MealList{});
    EXPECT_EQ(v.session.meal.next_slot, 1);
    // The box opens with its tone both times, even when there is nothing to delete.
    EXPECT_EQ(v.platform.tones, (std::vector<Tone>{{800, 150}, {800, 150}}));
}

TEST(AnalysisViewer, AnsweringNoChangesNothing) {
    AppleViewer v({KEY_DEL, 'n', KEY_ESC, 'x'});
    v.run();
    const auto& frames = v.platform.frames;
    // Frame 1 is the box as it opens, frame 2 the box waiting for the answer, frame 3 the page
    // after it and frame 4 the totals.
    ASSERT_EQ(frames.size(), 5u);
    EXPECT_EQ(frames[1].text_at(25, 14, 29), "│ DELETE : Sure (Y/N) ?     │");
    // Taking the box away must bring back what it covered, in text and colours, so the whole
    // screen is compared with the first page.
    EXPECT_EQ(frames[3], frames[0]);
    EXPECT_EQ(v.session.meal.slots[1], (MealEntry{1, 150}));
    EXPECT_EQ(v.session.meal.next_slot, 2);
}

TEST(AnalysisViewer, PageDownOnTheFiftiethEntryEndsThePages) {
    Viewer v{{}, {}, {}};
    // Entry n is food n with n grams, so each page shows by its name and weight which entry it
    // belongs to. An int16_t matches both fields of an entry.
    for (std::int16_t n = 1; n <= MEAL_CAPACITY; ++n)
        ASSERT_TRUE(append_meal_entry(v.session.meal, n, n));
    // The first 49 bring the viewer from entry 1 to entry 50. The fiftieth is pressed on the last
    // place a meal has and goes on to the totals without an Esc; on the last entry of a shorter
    // meal the same key stays where it is.
    for (int i = 0; i < MEAL_CAPACITY; ++i) v.platform.add_keys({KEY_PGDN});
    v.platform.add_keys({'x'});
    v.run();
    const std::vector<std::string> shown = v.shown_entries();
    // Fifty pages and the totals. Frame i shows entry i + 1, so entries 9 and 10 are at indexes 8
    // and 9.
    ASSERT_EQ(shown.size(), 51u);
    EXPECT_EQ(shown[8], "Food  9 _______ FILLER 009|9 g");
    EXPECT_EQ(shown[9], "Food  10 _______ FILLER 010|10 g");
    // The number is written without padding, so its second digit pushes the name from column 24 to
    // column 25.
    EXPECT_EQ(v.platform.frames[8].text_at(24, 7, 10), "FILLER 009");
    EXPECT_EQ(v.platform.frames[9].text_at(25, 7, 10), "FILLER 010");  // one column on
    EXPECT_EQ(shown[49], "Food  50 _______ FILLER 050|50 g");
    EXPECT_EQ(shown[50], "T O T A L|");
    EXPECT_EQ(entry_count(v.session.meal.slots), 50);
    EXPECT_EQ(v.session.console.screen, v.platform.frames.back());  // the caller redraws
}

TEST(AnalysisViewer, WideAmountsStayInTheirRowAndLeaveNoDigitsBehind) {
    // HUGE's calcium fills its row to column 80 and its protein would pass it; SMALL follows
    // it, and NEGATIVE cancels HUGE in the totals, which are drawn over HUGE's page.
    Viewer v{{"HUGE", "SMALL", "NEGATIVE"}, {{1, 100}, {2, 100}, {3, 100}},
             {KEY_PGDN, KEY_PGUP, KEY_ESC, 'x'}};
    // Nutrient 1 is protein on row 9 and nutrient 5 is calcium on row 13. Each entry weighs 100 g,
    // so the amounts equal the values set here.
    v.session.foods[1].set_value(1, 3.0e38f);
    v.session.foods[1].set_value(5, 1.0e34f);
    v.session.foods[3].set_value(1, -3.0e38f);
    v.session.foods[3].set_value(5, -1.0e34f);
    v.run();
    const auto& frames = v.platform.frames;
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_TRUE(rows_match(frames[0], 9, {
        "       Protein ___________________________********** g                          ",
        "       Fat _______________________________     1.020 g                          ",
    }));
    // 1e34 mg is switched to grams: 31 digits, a point, three decimals and the unit take 38
    // columns, which is 43 to 80 exactly. The digits are not a round number because single
    // precision holds the nearest value it can. Protein has 39 digits before the point and gets
    // the mark instead.
    EXPECT_TRUE(rows_match(frames[0], 13, {
        "       Calcium ___________________________9999999790214767449204236222464.000 g ",
        "       Iron ______________________________     1.060 mg                         ",
    }));
    // Read to column 80, so that a digit left over from the wider amounts of the page before would
    // show. The values of SMALL come from the table, where food 2 has 2.01 of nutrient 1 and 2.05
    // of nutrient 5.
    EXPECT_EQ(frames[1].text_at(43, 9, 38), "     2.010 g" + std::string(26, ' '));
    EXPECT_EQ(frames[1].text_at(43, 13, 38), "     2.050 mg" + std::string(25, ' '));
    // Going back must draw the wide amounts again over the short ones and give the very same
    // screen.
    EXPECT_EQ(frames[2], frames[0]);
    // Protein: 3e38 + 2.01 - 3e38 in single precision.
    EXPECT_EQ(frames[3].text_at(43, 9, 38), "      0.000 g" + std::string(25, ' '));
    // Calcium goes the same way: 2.05 is lost beside 1e34, and the negative food brings the sum to
    // 0. Being below 1000 it is shown in mg again, although HUGE alone was shown in grams.
    EXPECT_EQ(frames[3].text_at(43, 13, 38), "      0.000 mg" + std::string(24, ' '));
}

TEST(AnalysisViewer, NameIsShownWholeOneCellPerByte) {
    // 50 bytes, with the bytes write_text would act on: bell, backspace, line feed, return.
    const std::string_view name = "\x07" "BELL\x08" "BACKSPACE\x0A" "LINE FEED\x0D" "RETURN AND SOME MORE NOW";
    // The literal is in pieces because a hex escape takes in every hex digit after it: \x07 joined
    // to BELL would swallow the B and the E. The length shows that all the bytes are there.
    ASSERT_EQ(name.size(), 50u);
    Viewer v{{name, "PEAR"}, {{1, 100}, {2, 100}}, {KEY_PGDN, KEY_ESC, 'x'}};
    v.run();
    const auto& frames = v.platform.frames;
    // Three keys and no delete: the long name, the short name and the totals.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].text_at(13, 7, 68),
              " 1 _______ •BELL◘BACKSPACE◙LINE FEED♪RETURN AND SOME MORE NOW       ");
    // The weight is in its usual place, so the line feed and the return in the name did not move
    // the cursor.
    EXPECT_EQ(frames[0].text_at(43, 8, 12), "       100 g");
    // The byte 7 was drawn as a character and did not sound.
    EXPECT_EQ(v.platform.bells, 0);
    // The next page's short name leaves nothing of the long one behind.
    EXPECT_EQ(frames[1].text_at(13, 7, 68), " 2 _______ PEAR" + std::string(53, ' '));
}

}  // namespace
}  // namespace orbalix
