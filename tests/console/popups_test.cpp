/*
 * Checks the two windows that open over the current screen, the yes/no question and the help text.
 * Both save the rows they cover, draw a box with a shadow, wait for one of their closing keys and
 * put the rows back. The layout tests draw over the real main screen and compare glyphs and
 * attribute runs, while the restore tests use a pattern in which misplaced cells show. As the
 * window is gone when the call returns, its look is taken from the frames the platform recorded.
 */
#include "console/popups.h"

#include <gtest/gtest.h>

#include "console/frame_screens.h"
#include "support/frame_fixtures.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// A screen in which every cell differs from its neighbours in character and attribute, so a
// row or column restored from the wrong place shows.
void fill_with_pattern(Console& con) {
    // One column to the right adds 1 to the character and 7 to the attribute; one row down adds 3
    // and 13. Characters wrap after 90 values and stay within '!' to 'z'.
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            con.screen.at(column, row) =
                Cell{static_cast<std::uint8_t>('!' + (column + 3 * row) % 90),
                     static_cast<std::uint8_t>(column * 7 + row * 13)};
}

// Compares cells alone, so the cursor and the current attribute, which the windows do change, need
// checks of their own.
testing::AssertionResult same_cells(const Screen& got, const Screen& want) {
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            if (got.at(column, row) != want.at(column, row))
                return testing::AssertionFailure() << "cell " << column << "," << row << " differs";
    return testing::AssertionSuccess();
}

TEST(ConfirmAction, DrawsTheBoxWithItsShadowOverTheMainScreen) {
    ScriptedPlatform platform{'y'};
    Console con{platform};
    set_attribute(con, 0x0F);  // as start-up leaves it before the first main screen
    draw_main_screen(con);
    ASSERT_TRUE(confirm_action(con, "EXIT  "));
    ASSERT_EQ(platform.frames.size(), 2u);  // one at the cue, one while the answer is awaited
    const Screen& shown = platform.frames.back();
    EXPECT_TRUE(rows_match(
        shown, 13,
        {
            "         ║              ┌───────────────────────────┐                ║          ",
            "         ║              │ EXIT   : Sure (Y/N) ?     │                ║          ",
            "         ║              └───────────────────────────┘                ║          ",
            "         ║                                                           ║          ",
        }));
    // A run is an attribute and the number of cells it covers, and the runs of a row add up to 80.
    // The box takes columns 25 to 53 (9 + 15 cells before it, then 29). Its shadow in 0F is column
    // 54 on rows 14 and 15, and columns 27 to 54 on row 16, so it starts one row below the box and
    // two columns further in.
    EXPECT_EQ(attribute_runs(shown, 13), "7F*9 1F*15 4E*29 1F*17 0F 7F*9");
    EXPECT_EQ(attribute_runs(shown, 14), "7F*9 1F*15 4E*29 0F 1F*16 0F 7F*9");
    EXPECT_EQ(attribute_runs(shown, 15), "7F*9 1F*15 4E*29 0F 1F*16 0F 7F*9");
    EXPECT_EQ(attribute_runs(shown, 16), "7F*9 1F*17 0F*28 1F*16 0F 7F*9");
    EXPECT_TRUE(cursor_hidden(shown.cursor_shape));
    // One frame had been presented when the tone sounded, so the user already sees the question
    // when hearing it.
    EXPECT_EQ(platform.tone_frames,
              (std::vector<std::size_t>{1}));  // the cue sounds over the whole box
    EXPECT_EQ(platform.frames.front(), shown);
}

TEST(ConfirmAction, AnswersRestoreTheRowsAndLeaveWhiteOnBlue) {
    struct Row {
        std::string_view label;
        KeyCode answer;
        bool yes;
    };
    static constexpr Row ROWS[] = {
        {"PRINT ", 'Y', true},
        {"CLEAR ", 'y', true},
        {"EXIT  ", 'N', false},
        {"DELETE", 'n', false},
    };
    for (const Row& r : ROWS) {
        ScriptedPlatform platform{r.answer};
        Console con{platform};
        fill_with_pattern(con);
        // Differs from the 0x1F expected after the call, to show that confirm_action sets that
        // attribute itself and does not restore the caller's.
        set_attribute(con, 0x4E);
        const Screen before = con.screen;
        EXPECT_EQ(confirm_action(con, r.label), r.yes) << r.label;
        EXPECT_TRUE(same_cells(con.screen, before)) << r.label;
        // The label is six characters wide, with shorter words padded by the caller; it fills
        // columns 27 to 32 and the fixed text follows at column 34.
        EXPECT_EQ(platform.frames.back().bytes_at(27, 14, 6), r.label);
        EXPECT_EQ(platform.frames.back().text_at(34, 14, 14), ": Sure (Y/N) ?");
        EXPECT_EQ(con.current_attribute, 0x1F) << r.label;
        EXPECT_TRUE(cursor_hidden(con.screen.cursor_shape)) << r.label;
        EXPECT_EQ(platform.tones, (std::vector<Tone>{{800, 150}})) << r.label;
    }
}

// The whole key code has to be compared: 0x159, 0x179, 0x14E and 0x16E have Y, y, N and n as their
// low byte, and a test of that byte alone would take them for answers.
TEST(ConfirmAction, OnlyTheFourAnswerKeysCloseTheBox) {
    // Extended keys whose low byte is an answer, Enter, Esc, F1, an arrow, other letters.
    ScriptedPlatform platform{0x159,  0x179,    0x14E, 0x16E, KEY_ENTER, KEY_ESC,
                              KEY_F1, KEY_DOWN, 'Z',   'j',   'n'};
    Console con{platform};
    fill_with_pattern(con);
    EXPECT_FALSE(confirm_action(con, "CLEAR "));
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(platform.tones.size(), 1u);  // the cue once, no sound for the ignored keys
    // One frame at the cue and one before each of the 11 keys read. All must be equal, as an
    // ignored key changes nothing on the screen.
    ASSERT_EQ(platform.frames.size(), 12u);
    for (std::size_t i = 1; i < platform.frames.size(); ++i)
        EXPECT_EQ(platform.frames[i], platform.frames[0]) << i;
}

TEST(ShowHelp, DrawsTheWindowOverRowsFiveToEighteen) {
    ScriptedPlatform platform{KEY_ESC};
    Console con{platform};
    set_attribute(con, 0x0F);  // as start-up leaves it before the first main screen
    draw_main_screen(con);
    show_help(con);
    // The help window has no cue, so the one frame is that of the wait for Esc.
    ASSERT_EQ(platform.frames.size(), 1u);
    const Screen& shown = platform.frames.front();
    EXPECT_TRUE(rows_match(
        shown, 5,
        {
            "         ╔═══════════════════════════════════════╗                              ",
            "         ║                                       ║                              ",
            "         ║   H E L P                             ║ ══════════════════╗          ",
            "         ║                                       ║                   ║          ",
            "         ║   Esc - Clear Input(s) & Re-Enter.    ║                   ║          ",
            "         ║   ↑↓  - Scroll Through Foods.         ║                   ║          ",
            "         ║   ◄─┘ - Select.                       ║                   ║          ",
            "         ║   F3  - Displays Nutritional Analysis.║                   ║          ",
            "         ║   F5  - Prints Nutritional Analysis.  ║                   ║          ",
            "         ║   F8  - Clears All Entries.           ║                   ║          ",
            "         ║   F10 - Exits Program.                ║                   ║          ",
            "         ║                                       ║                   ║          ",
            "         ╚═════════════ Esc To Exit ═════════════╝                   ║          ",
            "         ║                                                           ║          ",
        }));
    // The window covers columns 10 to 50 on rows 5 to 17. The shadow begins one row lower: column
    // 51 on rows 6 to 17, then columns 14 to 51 on row 18. Rows 5 to 18 are therefore the ones to
    // be saved and restored.
    EXPECT_EQ(attribute_runs(shown, 5), "7F*9 5F*41 7F*30");
    EXPECT_EQ(attribute_runs(shown, 6), "7F*9 5F*41 0F 7F*29");
    EXPECT_EQ(attribute_runs(shown, 7), "7F*9 5F*41 0F 1F*19 7F*10");
    for (int row = 8; row <= 17; ++row)
        EXPECT_EQ(attribute_runs(shown, row), "7F*9 5F*41 0F 1F*19 0F 7F*9") << row;
    EXPECT_EQ(attribute_runs(shown, 18), "7F*9 1F*4 0F*38 1F*19 0F 7F*9");
    // The first row below the shadow is still that of the main screen; glyphs count from 0, so row
    // 19 is glyphs[18].
    EXPECT_TRUE(rows_match(shown, 19, {MAIN_SCREEN.glyphs[18]}));
    EXPECT_EQ(shown.bytes_at(14, 10, 2), "\x18\x19");  // the arrows are single code page 437 cells
    EXPECT_EQ(shown.bytes_at(14, 11, 3), "\x11\xC4\xD9");
    EXPECT_TRUE(cursor_hidden(shown.cursor_shape));
}

TEST(ShowHelp, OnlyEscClosesItAndTheRowsComeBack) {
    // F10 and Enter, which have a meaning on the main screen, are swallowed here. Six keys give
    // six frames, one before each read.
    ScriptedPlatform platform{KEY_F1, KEY_F10, KEY_ENTER, 'q', 0x120, KEY_ESC};
    Console con{platform};
    fill_with_pattern(con);
    set_attribute(con, 0x1F);
    const Screen before = con.screen;
    show_help(con);
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(platform.frames.size(), 6u);
    EXPECT_TRUE(platform.tones.empty());
    EXPECT_TRUE(same_cells(con.screen, before));
    // The attribute left behind is 0x0F, not the caller's 0x1F, so code that prints after the help
    // window has to set its own.
    EXPECT_EQ(con.current_attribute, 0x0F);
    EXPECT_TRUE(cursor_hidden(con.screen.cursor_shape));
}

}  // namespace
}  // namespace orbalix
