#include "app/program.h"

#include <gtest/gtest.h>

#include "console/frame_screens.h"
#include "support/food_fixtures.h"
#include "support/frame_fixtures.h"
#include "support/scripted_platform.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

// After shutdown every cell is a blank in 0x0F and the cursor is at (1, 1).
testing::AssertionResult blank_after_shutdown(const Screen& screen) {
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
    set_attribute(con, 0xF1);
    clear_screen(con);
    print_field(con, 1, 12, 80, "left over from another screen");
    set_attribute(con, 0x0F);
    draw_main_screen(con);
    EXPECT_TRUE(screen_matches(con.screen, MAIN_SCREEN));
    EXPECT_EQ(con.current_attribute, 0x4E);
    EXPECT_EQ(con.screen.cursor_shape, 0x2000);
}

TEST(Program, MissingFileShowsTheMessageAndEndsAfterAnyKey) {
    TempFolder folder;
    ScriptedPlatform platform{0x141};  // F7: a function key ends the wait like any key
    Session session{platform};
    run_program(session);
    ASSERT_GE(platform.frames.size(), 2u);
    const Screen& waiting = platform.frames[platform.frames.size() - 2];
    EXPECT_TRUE(screen_matches(waiting, OPEN_FAILURE_SCREEN));
    EXPECT_EQ(waiting.cursor_column, 1);
    EXPECT_EQ(waiting.cursor_row, 25);
    EXPECT_EQ(waiting.cursor_shape, 0x2000);
    EXPECT_EQ(platform.tones, (std::vector<Tone>{{500, 120}}));
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_TRUE(blank_after_shutdown(session.console.screen));
    EXPECT_EQ(session.console.screen.cursor_shape, 0x0607);
}

TEST(Program, LoadsTheTableShowsTheMainScreenAndRestoresTheCursor) {
    struct Row {
        std::uint16_t shape_at_start;
    };
    for (const Row r : {Row{0x0607}, Row{0x2000}, Row{0x000F}}) {
        TempFolder folder;
        write_file("nutr.dat", food_file_bytes(make_food_table({"APPLE"})));
        ScriptedPlatform platform{0x144, 'y'};  // F10, confirmed
        Session session{platform};
        session.console.screen.cursor_shape = r.shape_at_start;
        run_program(session);
        ASSERT_FALSE(platform.frames.empty());
        EXPECT_TRUE(blank_after_shutdown(platform.frames.back()));
        EXPECT_EQ(platform.frames.back().cursor_shape, r.shape_at_start);
        EXPECT_EQ(session.foods[1].name(), "APPLE");
        EXPECT_EQ(platform.tones, (std::vector<Tone>{{800, 150}}));  // only the confirmation cue
    }
}

TEST(Program, InputThatEndsGoesThroughShutdown) {
    TempFolder folder;
    write_file("nutr.dat", food_file_bytes(make_food_table({})));
    ScriptedPlatform platform;
    Session session{platform};
    run_program(session);
    // The first frame is the main screen with the food selector waiting in its entry box.
    const Screen& first = platform.frames.front();
    EXPECT_TRUE(rows_match(first, 1, {MAIN_SCREEN.glyphs[0], MAIN_SCREEN.glyphs[1], MAIN_SCREEN.glyphs[2]}));
    EXPECT_TRUE(rows_match(first, 24, {MAIN_SCREEN.glyphs[23]}));
    EXPECT_EQ(first.text_at(12, 8, 5), "Food:");
    EXPECT_TRUE(blank_after_shutdown(platform.frames.back()));
}

}  // namespace
}  // namespace orbalix
