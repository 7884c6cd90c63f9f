/*
 * Feeds scripted keys to the main loop and checks which of them hand the meal to its storage, and
 * with what text. KeptProgram links a session to a RecordedStorage through session.keeping. Keys
 * are queued first, then run adds the exit keys and enters the loop, and the tests afterwards read
 * the storage, frames and tones. The last test goes through run_program instead, with a table file
 * on disk, to see how a meal already kept is taken up or refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

constexpr KeyCode KEY_Y = 'y';
constexpr KeyCode KEY_N = 'n';

// A storage that records every text it is given and fails as often as it is told to.
class RecordedStorage : public MealStorage {
public:
    // A failing try is counted but its text is not recorded, so tries minus kept.size() is the
    // number of failures.
    bool keep(std::string_view text) override {
        ++tries;
        if (failures > 0) {
            --failures;
            return false;
        }
        kept.emplace_back(text);
        return true;
    }
    int failures = 0;
    int tries = 0;
    std::vector<std::string> kept;
};

// The main loop over three foods, its meal kept in a recorded storage.
struct KeptProgram {
    KeptProgram() {
        session.foods = make_food_table({"APPLE", "BREAD", "CHEESE"});
        // The session is given the address of this object's own storage, so a copied KeptProgram
        // would still point at the storage of the first.
        session.keeping = {&storage, "t.dat", {{"# mine"}, {}}, false};
        set_attribute(session.console, 0x0F);
        draw_main_screen(session.console);
    }
    // Adds F10 and Y after the keys already queued, because the loop needs them to end. An empty
    // queue afterwards shows that no key was left unread.
    void run(std::string_view keys) {
        platform.type(keys);
        platform.add_keys({KEY_F10, KEY_Y});
        run_main_loop(session);
        EXPECT_TRUE(platform.keys.empty());
    }
    // Must be declared before session, which is built from it.
    ScriptedPlatform platform;
    Session session{platform};
    RecordedStorage storage;
};

// The line "# mine" comes from the text put into session.keeping and has to reappear in each kept
// text, ahead of the entries.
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
    // BREAD takes three tries, two failing and one succeeding after the second R, and CHEESE takes
    // one: 3 + 1 = 4 tries, of which 2 are kept.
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
    // One 500 tone for each failed try, then the 800 tone of the F10 question.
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
    // The whole meal is written each time, so the text kept for CHEESE also holds the BREAD whose
    // own keep failed.
    saved_later.run("b\r5\rxc\r6\r");             // the next change is kept: nothing is unsaved
    EXPECT_FALSE(saved_later.session.keeping.unsaved);
    EXPECT_EQ(saved_later.storage.kept, (std::vector<std::string>{meal_text("    5  BREAD\n    6  CHEESE\n")}));
}

TEST(MealKeeping, TheProgramStartsWithTheKeptMealOrRefusesItsNames) {
    TempFolder folder;
    write_file("t.dat", food_file_bytes(make_food_table({"APPLE", "BREAD", "CHEESE"})));
    RecordedStorage storage;
    {
        ScriptedPlatform platform{' ', KEY_F10, KEY_Y};
        Session session{platform};
        session.keeping = {&storage, "t.dat", read_meal_text("3 CHEESE\n4 APPLE\n").text, false};
        const ProgramEnd end = run_program(session, "t.dat");
        EXPECT_EQ(end.status, 0);
        // An entry is the food's number in the table, then its weight: "4 APPLE" becomes {1, 4}.
        // Slots follow the order of the text and start at 1, so two entries leave next_slot at 3.
        EXPECT_EQ(session.meal.slots[1], (MealEntry{3, 3}));
        EXPECT_EQ(session.meal.slots[2], (MealEntry{1, 4}));
        EXPECT_EQ(session.meal.next_slot, 3);
    }
    {
        ScriptedPlatform platform{' '};
        Session session{platform};
        session.keeping = {&storage, "t.dat", read_meal_text("3 CHEESE\n4 APPLE PIE\n").text, false};
        const ProgramEnd end = run_program(session, "t.dat");
        EXPECT_EQ(end.status, 1);
        EXPECT_TRUE(end.meal_refused);
        EXPECT_EQ(end.meal_fault.line, 2);
        EXPECT_EQ(platform.keys.size(), 1u);     // it ends at once, before the main screen
    }
    // Taking up a kept meal is not a change, so nothing is written back.
    EXPECT_EQ(storage.tries, 0);
}

}  // namespace
}  // namespace orbalix
