#include "app/main_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/recorded_meal_storage.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

constexpr KeyCode KEY_Y = 'y';
constexpr KeyCode KEY_N = 'n';

// The main screen over three foods, with a meal of some entries (entry i: food 1, i grams).
struct Program {
    explicit Program(int entries = 0) {
        session.foods = make_food_table({"APPLE", "BREAD", "CHEESE"});
        for (int i = 1; i <= entries; ++i)
            EXPECT_TRUE(append_meal_entry(session.meal, 1, static_cast<std::int16_t>(i)));
        set_attribute(session.console, 0x0F);
        draw_main_screen(session.console);
    }
    // Runs the loop over the keys and then F10 confirmed.
    void run(std::string_view keys) {
        platform.type(keys);
        platform.add_keys({KEY_F10, KEY_Y});
        run_main_loop(session);
        EXPECT_TRUE(platform.keys.empty());
    }
    [[nodiscard]] std::vector<MealEntry> entries() const {
        std::vector<MealEntry> filled;
        for (int slot = 1;
             slot <= MEAL_CAPACITY && session.meal.slots[static_cast<std::size_t>(slot)].food != 0;
             ++slot)
            filled.push_back(session.meal.slots[static_cast<std::size_t>(slot)]);
        return filled;
    }

    ScriptedPlatform platform;
    Session session{platform};
};

TEST(MainLoop, StoresEachChosenFoodWithItsWeight) {
    Program p;
    // BREAD 150 g; CHEESE 0 g; APPLE abandoned at the weight; food 1 at once with five digits.
    p.run("b\r150\rc\r0\ra\r\x1b\r12345");
    EXPECT_EQ(p.entries(), (std::vector<MealEntry>{{2, 150}, {3, 0}, {1, 12345}}));
    EXPECT_EQ(p.session.meal.next_slot, 4);
    EXPECT_EQ(p.platform.tones, (std::vector<Tone>{{800, 150}}));
}

TEST(MainLoop, TheWeightIsTypedUnderTheAcceptedName) {
    Program p;
    p.run("b\r15\r");
    bool seen = false;  // the wait after the second digit
    for (const Screen& frame : p.platform.frames)
        if (frame.cursor_row == 9 && frame.cursor_column == 22) {
            EXPECT_EQ(frame.text_at(12, 8, 11), "Food: BREAD");
            EXPECT_EQ(frame.text_at(12, 9, 19), "Weight: 15    grams");
            seen = true;
        }
    EXPECT_TRUE(seen);
}

TEST(MainLoop, ClearEmptiesTheMealAndTheNextFoodGoesIntoSlotOne) {
    for (const int entries : {0, 3, 50}) {
        Program p(entries);
        p.platform.add_keys({KEY_F8, KEY_Y});
        p.run("c\r5\r");
        EXPECT_EQ(p.entries(), (std::vector<MealEntry>{{3, 5}})) << entries;
        EXPECT_EQ(p.session.meal.next_slot, 2) << entries;
    }
}

TEST(MainLoop, AfterTheAnalysisTheSelectorStartsAfresh) {
    {
        Program p;  // an empty meal: the analysis shows nothing and returns at once
        p.platform.add_keys({'c', KEY_F3});
        p.run("\r7\r");  // Enter takes food 1: the C typed before F3 is gone
        EXPECT_EQ(p.entries(), (std::vector<MealEntry>{{1, 7}}));
    }
    {
        Program p(2);  // the viewer removes entry 1; the next entry follows the one left
        p.platform.add_keys({'c', KEY_F3, KEY_DEL, KEY_Y, KEY_ESC, ' '});
        p.run("b\r7\r");
        EXPECT_EQ(p.entries(), (std::vector<MealEntry>{{1, 2}, {2, 7}}));
        EXPECT_EQ(p.session.meal.next_slot, 3);
    }
}

TEST(MainLoop, AfterTheAnalysisOrTheReportTheSelectorWaitsOnAFreshMainScreen) {
    const std::initializer_list<KeyCode> commands[] = {
        {'c', KEY_F3, KEY_ESC, ' '},  // the entry's page, the totals page
        {'c', KEY_F5, KEY_Y},         // the report goes to the printer
    };
    for (const std::initializer_list<KeyCode> keys : commands) {
        Program p(1);
        p.platform.add_keys(keys);
        p.run("");
        // The wait for F10 (its cue and the answer's wait follow): the list back at food 1,
        // the typed C gone.
        const std::vector<Screen>& frames = p.platform.frames;
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(frames[frames.size() - 3], frames[0]) << keys.begin()[1];
    }
    Program printed(1);
    printed.platform.add_keys({KEY_F5, KEY_Y});
    printed.run("");
    EXPECT_NE(printed.platform.printed.find("APPLE"), std::string::npos);
}

TEST(MainLoop, AFullMealKeepsItsFiftiethEntry) {
    Program p(49);
    p.run("b\r9\rc\r");  // BREAD fills slot 50; CHEESE finds the meal full
    const std::vector<MealEntry> entries = p.entries();
    ASSERT_EQ(entries.size(), 50u);
    EXPECT_EQ(entries[48], (MealEntry{1, 49}));
    EXPECT_EQ(entries[49], (MealEntry{2, 9}));
    EXPECT_EQ(p.session.meal.next_slot, 50);

    // The error cue sounds over the refused name; no weight is asked, the selector starts again.
    ASSERT_EQ(p.platform.tones, (std::vector<Tone>{{500, 120}, {800, 150}}));
    const std::size_t at_cue = p.platform.tone_frames[0];
    EXPECT_EQ(p.platform.frames[at_cue - 1].text_at(12, 8, 12), "Food: CHEESE");
    const Screen& next = p.platform.frames[at_cue];
    EXPECT_EQ(next.text_at(12, 8, 53), "Food:" + std::string(48, ' '));
    EXPECT_EQ(next.text_at(18, 11, 5), "APPLE");
    EXPECT_EQ(next.cursor_row, 8);
    EXPECT_EQ(next.cursor_column, 18);
}

std::vector<KeyCode> keys_of(std::string_view text, std::initializer_list<KeyCode> then = {}) {
    std::vector<KeyCode> keys(text.begin(), text.end());
    keys.insert(keys.end(), then);
    return keys;
}

TEST(TypeAhead, ARunOfRefusedKeysThatArrivedTogetherSoundsOneCueAndWaitsForNone) {
    constexpr Tone ALONE{250, 20}, IN_A_RUN{250, 20, false}, CONFIRMATION{800, 150};
    struct Row {
        const char* what;
        std::string_view typed;  // one key at a time, before the paste
        std::vector<KeyCode> pasted;
        std::string_view typed_after;
        std::vector<MealEntry> meal;
        std::vector<Tone> tones;  // then F10 and Y, typed
    };
    const Row rows[] = {
        {"typed alone, each keeps its cue and its wait", "~~", {}, "", {}, {ALONE, ALONE, CONFIRMATION}},
        {"refused in both dialogues, every key acted on in order", "",
         keys_of("~b~~\r1x5~\r~c\r7\r"), "", {{2, 15}, {3, 7}}, {IN_A_RUN, CONFIRMATION}},
        {"a paste ending on a refused key, then one typed", "", keys_of("~~~"), "~", {},
         {IN_A_RUN, ALONE, CONFIRMATION}},
        {"a paste ending on an accepted key ends the run too", "", keys_of("~~b"), "~", {},
         {IN_A_RUN, ALONE, CONFIRMATION}},
        {"the confirmation cue is waited out in a paste", "~", keys_of("~~", {KEY_F10, 'n', '~'}),
         "", {}, {ALONE, IN_A_RUN, CONFIRMATION, CONFIRMATION}},
    };
    for (const Row& r : rows) {
        Program p;
        p.platform.type(r.typed);
        p.platform.paste(r.pasted);
        p.platform.type(r.typed_after);
        p.run("");
        EXPECT_EQ(p.entries(), r.meal) << r.what;
        EXPECT_EQ(p.platform.tones, r.tones) << r.what;
    }
}

TEST(TypeAhead, EntersOnAFullMealFollowTheRuleOfRefusedKeys) {
    constexpr Tone ALONE{500, 120}, IN_A_RUN{500, 120, false}, CONFIRMATION{800, 150};
    Program p(MEAL_CAPACITY);
    p.platform.type("\r");  // typed alone: the error cue is waited out
    const std::vector<KeyCode> enters(600, KeyCode{13});
    p.platform.paste(enters);
    p.run("");
    EXPECT_EQ(p.entries().size(), std::size_t{MEAL_CAPACITY});
    EXPECT_EQ(p.platform.tones, (std::vector<Tone>{ALONE, IN_A_RUN, CONFIRMATION}));
}

// The main loop with its meal kept in a recorded storage.
struct KeptProgram : Program {
    KeptProgram() { session.keeping = {&storage, "t.dat", {{"# mine"}, {}}, false}; }
    RecordedMealStorage storage;
};

std::string meal_text(std::string_view entries) {
    return "# ORBALIX meal, made with the food table t.dat\n# mine\n" + std::string(entries);
}

TEST(MealKeeping, EachChangeKeepsTheMealAndNothingElseDoes) {
    KeptProgram p;
    p.run("b\r150\r");                           // taken: kept
    p.platform.type("a\r\x1b");                  // a weight abandoned
    p.platform.add_keys({KEY_F8, KEY_N});        // F8 answered N
    p.platform.add_keys({KEY_F5, KEY_Y});        // printed
    p.platform.type("c\r7\r");                   // taken: kept
    p.platform.add_keys({KEY_F3, KEY_DEL, KEY_N, KEY_DEL, KEY_Y, KEY_ESC, KEY_ESC});  // one removed
    p.platform.add_keys({KEY_F8, KEY_Y});        // emptied: kept
    p.run("");
    EXPECT_EQ(p.storage.kept, (std::vector<std::string>{
                                  meal_text("  150  BREAD\n"),
                                  meal_text("  150  BREAD\n    7  CHEESE\n"),
                                  meal_text("    7  CHEESE\n"),
                                  meal_text(""),
                              }));
    EXPECT_FALSE(p.session.keeping.unsaved);
}

TEST(MealKeeping, AFailedKeepAsksOnRowTwentyTwoUntilRetriedOrLeft) {
    KeptProgram p;
    p.storage.failures = 2;
    p.platform.type("b\r5\rrr");                 // two failures, each retried with R
    p.platform.type("c\r6\r");
    p.run("");
    EXPECT_EQ(p.storage.tries, 4);
    EXPECT_EQ(p.storage.kept.size(), 2u);
    EXPECT_FALSE(p.session.keeping.unsaved);
    int asked = 0;
    for (const Screen& frame : p.platform.frames)
        if (frame.text_at(18, 22, 44) == MEAL_NOT_SAVED) {
            ++asked;
            EXPECT_EQ(frame.at(18, 22).attribute, 0x4F);
        }
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(p.platform.tones, (std::vector<Tone>{{500, 120}, {500, 120}, {800, 150}}));
    // The box is blanked again in the grey of the main screen.
    EXPECT_EQ(p.platform.frames.back().text_at(18, 22, 44), std::string(44, ' '));

    KeptProgram left;
    left.storage.failures = 1;
    left.run("b\r5\rx");                         // another key goes on unsaved
    EXPECT_EQ(left.storage.tries, 1);
    EXPECT_TRUE(left.session.keeping.unsaved);
    KeptProgram saved_later;
    saved_later.storage.failures = 1;
    saved_later.run("b\r5\rxc\r6\r");             // the next change is kept: nothing is unsaved
    EXPECT_FALSE(saved_later.session.keeping.unsaved);
    EXPECT_EQ(saved_later.storage.kept, (std::vector<std::string>{meal_text("    5  BREAD\n    6  CHEESE\n")}));
}

// Row 22 of a screen, cell by cell.
std::vector<Cell> row_22(const Screen& screen) {
    std::vector<Cell> row;
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) row.push_back(screen.at(column, 22));
    return row;
}

TEST(MealKeeping, AFailedKeepAfterDelGivesTheAnalysisPageItsRowBack) {
    KeptProgram p;
    ASSERT_TRUE(append_meal_entry(p.session.meal, 2, 5));
    ASSERT_TRUE(append_meal_entry(p.session.meal, 3, 6));
    p.storage.failures = 1;
    p.platform.add_keys({KEY_F3, KEY_DEL, KEY_Y, 'x', KEY_ESC, KEY_ESC});
    p.run("");
    const auto on_a_page = [](const Screen& s) { return s.text_at(18, 24, 12) == "PgUp/PgDn - "; };
    const auto first_page = std::find_if(p.platform.frames.begin(), p.platform.frames.end(), on_a_page);
    const auto asked = std::find_if(first_page, p.platform.frames.end(),
                                    [](const Screen& s) { return s.text_at(18, 22, 44) == MEAL_NOT_SAVED; });
    const auto page_after = std::find_if(asked, p.platform.frames.end(), [&](const Screen& s) {
        return on_a_page(s) && s.text_at(18, 22, 44) != MEAL_NOT_SAVED;
    });
    ASSERT_NE(page_after, p.platform.frames.end());
    EXPECT_EQ(row_22(*page_after), row_22(*first_page));
    EXPECT_TRUE(p.session.keeping.unsaved);
}

}  // namespace
}  // namespace orbalix
