/*
 * Takes the program from start-up through loading the food table to shutdown, on a platform that
 * replays keys and records every frame and tone. Most tests write a table file into a temporary
 * folder, or leave it out, call run_program and then compare the recorded frames with screen
 * fixtures. The last frame is the blanked screen of shutdown, so what the user saw has to be
 * looked for before it. One test calls start_program and finish_program itself to look at the
 * state between them.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/frame_fixtures.h"
#include "support/recorded_meal_storage.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

// After shutdown every cell is a blank in 0x0F and the cursor is at (1, 1).
testing::AssertionResult blank_after_shutdown(const Screen& screen) {
    // A cell counts as blank when both its character and its attribute match, so a space left in
    // another colour is reported too.
    for (const Cell& cell : screen.cells)
        if (cell != Cell{' ', 0x0F}) return testing::AssertionFailure() << "a cell is not a 0x0F blank";
    if (screen.cursor_column != 1 || screen.cursor_row != 1)
        return testing::AssertionFailure() << "cursor at " << screen.cursor_column << "," << screen.cursor_row;
    return testing::AssertionSuccess();
}

TEST(FrameScreens, TitleScreenCellForCell) {
    ScriptedPlatform platform;
    Console con{platform};
    draw_title_screen(con);
    EXPECT_TRUE(screen_matches(con.screen, TITLE_SCREEN));
    EXPECT_EQ(con.current_attribute, 0x0F);
    EXPECT_EQ(con.screen.cursor_shape, 0x2000);
}

TEST(FrameScreens, MainScreenOverAnyScreenLeavesExactlyTheFrame) {
    ScriptedPlatform platform;
    Console con{platform};
    set_attribute(con, 0x0F);  // the attribute the title screen leaves
    // Dirties the screen first: blanks in 0xF1 and a line of text on row 12. A cell that
    // draw_main_screen failed to write would keep one of these and differ from the fixture.
    set_attribute(con, 0xF1);
    clear_screen(con);
    print_field(con, 1, 12, 80, "left over from another screen");
    set_attribute(con, 0x0F);
    draw_main_screen(con);
    EXPECT_TRUE(screen_matches(con.screen, MAIN_SCREEN));
    EXPECT_EQ(con.current_attribute, 0x4E);
    EXPECT_EQ(con.screen.cursor_shape, 0x2000);
}

// Both failures follow the same course: message screen with one tone, a wait for a key, shutdown,
// status 1. The rows differ in the fixture shown and in the outcome reported.
TEST(Program, FailedLoadShowsTheMessageEndsAfterAnyKeyWithStatusOne) {
    struct Row {
        const char* what;
        std::string file;  // "missing": no file at all
        const ScreenFixture& screen;
        FoodFileOutcome outcome;
    };
    const Row rows[] = {
        {"missing", "missing", OPEN_FAILURE_SCREEN, FoodFileOutcome::OPEN_FAILED},
        {"short", std::string(1020, 'x'), READ_FAILURE_SCREEN, FoodFileOutcome::READ_FAILED},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        // The name must be nutr.dat, as run_program is called below without a table name and falls
        // back to that one.
        if (r.file != "missing") write_file("nutr.dat", r.file);
        ScriptedPlatform platform{0x141};  // F7: a function key ends the wait like any key
        Session session{platform};
        const ProgramEnd end = run_program(session);
        EXPECT_EQ(end.status, 1) << r.what;
        EXPECT_EQ(end.load.outcome, r.outcome) << r.what;
        // Stops here when there are too few frames, because size() - 2 is unsigned and would wrap
        // to a huge index.
        ASSERT_GE(platform.frames.size(), 2u) << r.what;
        // The last frame is the blank one of shutdown; the one before it is what stood on the
        // screen during the wait.
        const Screen& waiting = platform.frames[platform.frames.size() - 2];
        EXPECT_TRUE(screen_matches(waiting, r.screen)) << r.what;
        EXPECT_EQ(waiting.cursor_column, 1) << r.what;
        EXPECT_EQ(waiting.cursor_row, 25) << r.what;
        EXPECT_EQ(waiting.cursor_shape, 0x2000) << r.what;
        EXPECT_EQ(platform.tones, (std::vector<Tone>{{500, 120}})) << r.what;
        EXPECT_TRUE(platform.keys.empty()) << r.what;
        EXPECT_TRUE(blank_after_shutdown(session.console.screen)) << r.what;
        EXPECT_EQ(session.console.screen.cursor_shape, 0x0607) << r.what;
    }
}

// Since start_program returns normally with no key queued, it cannot have waited for one. The
// message screen is already drawn at that point, and the wait belongs to finish_program, which
// gets the load result handed over.
TEST(Program, StartSaysHowTheLoadWentBeforeWaitingForAKey) {
    TempFolder folder;
    ScriptedPlatform platform;  // no key: a wait would end the program
    Session session{platform};
    const FoodFileResult load = start_program(session, "none.dat");
    EXPECT_EQ(load.outcome, FoodFileOutcome::OPEN_FAILED);
    EXPECT_EQ(load.error, ENOENT);
    EXPECT_TRUE(screen_matches(session.console.screen, OPEN_FAILURE_SCREEN));
    const ProgramEnd end = finish_program(session, load);
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(end.load.outcome, FoodFileOutcome::OPEN_FAILED);
}

// The end of input during the wait must not escape from run_program or change the status, and the
// screen must still be blanked.
TEST(Program, FailedLoadStillEndsWithStatusOneWhenInputEnds) {
    TempFolder folder;
    ScriptedPlatform platform;  // no key for the wait
    Session session{platform};
    EXPECT_EQ(run_program(session).status, 1);
    EXPECT_TRUE(blank_after_shutdown(platform.frames.back()));
}

// A platform that puts the food table in place when the first frame is shown: the load
// finds it only if the title screen was presented before the file was opened.
class TableOnFirstFrame : public ScriptedPlatform {
public:
    using ScriptedPlatform::ScriptedPlatform;
    void present(const Screen& screen) override {
        // The file has to be written before the base class records the frame: frames is empty just
        // on the first call, and after that call it no longer is.
        if (frames.empty()) write_file("table.dat", food_file_bytes(make_food_table({"APPLE"})));
        ScriptedPlatform::present(screen);
    }
};

TEST(Program, TitleScreenIsPresentedBeforeTheTableIsOpened) {
    TempFolder folder;
    TableOnFirstFrame platform{0x144, 'y'};
    Session session{platform};
    const ProgramEnd end = run_program(session, "table.dat");
    EXPECT_EQ(end.load.outcome, FoodFileOutcome::LOADED);
    EXPECT_EQ(end.status, 0);
    ASSERT_FALSE(platform.frames.empty());
    EXPECT_TRUE(screen_matches(platform.frames.front(), TITLE_SCREEN));
    EXPECT_EQ(platform.frames.front().cursor_shape, 0x2000);
    // Foods are numbered from 1, so the first name of the table is at index 1.
    EXPECT_EQ(session.foods[1].name(), "APPLE");
}

TEST(Program, LoadsTheTableShowsTheMainScreenAndRestoresTheCursor) {
    struct Row {
        std::uint16_t shape_at_start;
    };
    // 0x2000 is also the shape the program sets while it runs. With the two other values beside
    // it, the test passes only if the shape found at the start is remembered and put back, not a
    // fixed one.
    for (const Row r : {Row{0x0607}, Row{0x2000}, Row{0x000F}}) {
        TempFolder folder;
        write_file("nutr.dat", food_file_bytes(make_food_table({"APPLE"})));
        ScriptedPlatform platform{0x144, 'y'};  // F10, confirmed
        Session session{platform};
        // Has to be set before run_program, which takes the shape it finds as the one to restore.
        session.console.screen.cursor_shape = r.shape_at_start;
        EXPECT_EQ(run_program(session).status, 0);
        ASSERT_FALSE(platform.frames.empty());
        EXPECT_TRUE(blank_after_shutdown(platform.frames.back()));
        EXPECT_EQ(platform.frames.back().cursor_shape, r.shape_at_start);
        EXPECT_EQ(session.foods[1].name(), "APPLE");
        EXPECT_EQ(platform.tones, (std::vector<Tone>{{800, 150}}));  // only the confirmation cue
    }
}

// With no keys at all, the first wait of the main loop meets the end of input. The program must
// still leave through shutdown, which the blank last frame shows.
TEST(Program, InputThatEndsGoesThroughShutdown) {
    TempFolder folder;
    write_file("nutr.dat", food_file_bytes(make_food_table({})));
    ScriptedPlatform platform;
    Session session{platform};
    (void)run_program(session);
    // The title screen, then the main screen with the food selector waiting in its entry box.
    ASSERT_GE(platform.frames.size(), 2u);
    EXPECT_TRUE(screen_matches(platform.frames.front(), TITLE_SCREEN));
    const Screen& first = platform.frames[1];
    // Just rows 1 to 3 and 24 are compared with the fixture, since the food selector has already
    // drawn its entry box in between. Rows count from 1 and glyphs from 0, so row 24 is
    // glyphs[23].
    EXPECT_TRUE(rows_match(first, 1, {MAIN_SCREEN.glyphs[0], MAIN_SCREEN.glyphs[1], MAIN_SCREEN.glyphs[2]}));
    EXPECT_TRUE(rows_match(first, 24, {MAIN_SCREEN.glyphs[23]}));
    EXPECT_EQ(first.text_at(12, 8, 5), "Food:");
    EXPECT_TRUE(blank_after_shutdown(platform.frames.back()));
}

TEST(Program, StartsWithTheKeptMealOrRefusesItsNames) {
    TempFolder folder;
    write_file("t.dat", food_file_bytes(make_food_table({"APPLE", "BREAD", "CHEESE"})));
    RecordedMealStorage storage;
    {
        ScriptedPlatform platform{' ', KEY_F10, 'y'};
        Session session{platform};
        session.keeping = {&storage, "t.dat", read_meal_text("3 CHEESE\n4 APPLE\n").text, false};
        const ProgramEnd end = run_program(session, "t.dat");
        EXPECT_EQ(end.status, 0);
        // CHEESE is the third food, so "3 CHEESE" becomes {3, 3}; "4 APPLE" becomes {1, 4}, food
        // number first and weight second. The order of the kept text is retained, not that of the
        // table.
        EXPECT_EQ(session.meal.slots[1], (MealEntry{3, 3}));
        EXPECT_EQ(session.meal.slots[2], (MealEntry{1, 4}));
        EXPECT_EQ(session.meal.next_slot, 3);
    }
    {
        ScriptedPlatform platform{' '};
        Session session{platform};
        // "APPLE PIE" is not in the table. One unknown name refuses the meal as a whole with
        // status 1, and meal_fault gives its line, counted from 1.
        session.keeping = {&storage, "t.dat", read_meal_text("3 CHEESE\n4 APPLE PIE\n").text, false};
        const ProgramEnd end = run_program(session, "t.dat");
        EXPECT_EQ(end.status, 1);
        EXPECT_TRUE(end.meal_refused);
        EXPECT_EQ(end.meal_fault.line, 2);
        EXPECT_EQ(platform.keys.size(), 1u);     // it ends at once, before the main screen
    }
    // Neither the accepted nor the refused start may write to the storage, so the kept meal stays
    // as it was.
    EXPECT_EQ(storage.tries, 0);
}

}  // namespace
}  // namespace orbalix
