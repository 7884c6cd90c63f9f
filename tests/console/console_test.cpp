/*
 * Exercises the console layer, which draws into an in-memory screen of cells and reaches the
 * platform for frames, keys, tones and the bell. Each test builds a Console on a ScriptedPlatform,
 * calls a few operations and reads the cells, cursor and current attribute back from the console.
 * Positions count from 1, column first, on a screen of 80 by 25. The key tests rely on the
 * platform replaying its queue in order.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <array>

#include "console/cp437.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

TEST(PrintField, CutsFillsAndWritesLiterally) {
    struct Row {
        std::string_view text;
        int width;
        std::string_view shown;
    };
    static constexpr Row ROWS[] = {
        {"", 5, "     "}, {"ABCDEFG", 5, "ABCDE"}, {"AB", 5, "AB   "}, {"100%d", 6, "100%d "},
    };
    for (const Row& r : ROWS) {
        ScriptedPlatform platform;
        Console con{platform};
        set_attribute(con, 0x1F);
        print_field(con, 10, 3, r.width, r.text);
        EXPECT_EQ(con.screen.bytes_at(10, 3, r.width), r.shown) << r.text;
        EXPECT_EQ(con.screen.at(10, 3).attribute, 0x1F);
        EXPECT_EQ(con.screen.cursor_column, 10 + r.width);
        // The cell right after the field is still blank, so text longer than the width does not
        // spill over.
        EXPECT_EQ(con.screen.bytes_at(10 + r.width, 3, 1), " ");
    }
}

TEST(PrintField, ControlBytesAreCellsNotMoves) {
    ScriptedPlatform platform;
    Console con{platform};
    // The literal is split before "AB" because a hex escape takes in every hex digit that follows,
    // and \x9BAB would be read as one number. The length of 8 is the number of bytes in it.
    print_field(con, 1, 5, 8, std::string_view("\x1B\x07\x08\x0A\x0D\x9B" "AB", 8));
    EXPECT_EQ(con.screen.text_at(1, 5, 8), "←•◘◙♪¢AB");
    EXPECT_EQ(con.screen.cursor_row, 5);
    EXPECT_EQ(con.screen.cursor_column, 9);
    EXPECT_EQ(platform.bells, 0);
}

// Columns 1 to 80 are filled, and the cursor wraps to column 1 of row 7 instead of staying at
// column 81.
TEST(PrintField, FieldEndingInColumn80LeavesCursorOnNextRow) {
    ScriptedPlatform platform;
    Console con{platform};
    print_field(con, 1, 6, 80, "");
    EXPECT_EQ(con.screen.cursor_column, 1);
    EXPECT_EQ(con.screen.cursor_row, 7);
}

TEST(WriteText, ControlBytesAndScrolling) {
    ScriptedPlatform platform;
    Console con{platform};
    set_attribute(con, 0x1F);
    move_cursor(con, 5, 2);
    // From column 5: A and B go to 5 and 6, backspace returns to 6 where C replaces B, and the
    // carriage return puts D in column 1. The line feed leads to column 1 of row 3, E and F go
    // there with the bell between them, and the zero byte ends the text, so G is not written and
    // the cursor stays in column 3.
    write_text(con, std::string_view("AB\x08" "C\x0D" "D\x0A" "E\x07" "F\0G", 12));
    EXPECT_EQ(con.screen.bytes_at(1, 2, 7), "D   AC ");
    EXPECT_EQ(con.screen.bytes_at(1, 3, 3), "EF ");
    EXPECT_EQ(platform.bells, 1);
    EXPECT_EQ(con.screen.cursor_column, 3);

    // Marks the top left cell so that the scroll below can be seen: X in the last cell moves the
    // cursor past the end, row 1 drops out with its T, and the new bottom row takes the current
    // attribute 0x2A.
    put_cell(con, 1, 1, 0x4E, 'T');
    move_cursor(con, 80, 25);
    set_attribute(con, 0x2A);
    write_text(con, "X");
    EXPECT_EQ(con.screen.cursor_row, 25);
    EXPECT_EQ(con.screen.cursor_column, 1);
    EXPECT_EQ(con.screen.bytes_at(80, 24, 1), "X");  // the screen scrolled up one row
    EXPECT_EQ(con.screen.at(1, 25).attribute, 0x2A);
    EXPECT_NE(con.screen.bytes_at(1, 1, 1), "T");
}

TEST(PutCell, KeepsTheCurrentAttribute) {
    ScriptedPlatform platform;
    Console con{platform};
    set_attribute(con, 0x4E);
    put_cell(con, 57, 4, 0x0F, ' ');
    // put_cell leaves the cursor on the cell it wrote, not after it.
    EXPECT_EQ(con.screen.cursor_column, 57);
    print_field(con, 1, 1, 2, "ab");
    EXPECT_EQ(con.screen.at(1, 1).attribute, 0x4E);
    EXPECT_EQ(con.screen.at(57, 4).attribute, 0x0F);
}

TEST(SetBackground, ReplacesOnlyTheBackgroundBits) {
    struct Row {
        std::uint8_t before, after;
    };
    // Bits 4 to 6 are replaced, and 15 is cut to its low three bits, 7: 0x4E becomes 0x7E. Bit 7
    // is kept, which is why 0x9F becomes 0xFF while 0x0F becomes 0x7F.
    static constexpr Row ROWS[] = {{0x0F, 0x7F}, {0x07, 0x77}, {0x4E, 0x7E}, {0x9F, 0xFF}};
    for (const Row& r : ROWS) {
        ScriptedPlatform platform;
        Console con{platform};
        set_attribute(con, r.before);
        set_background(con, 15);
        EXPECT_EQ(con.current_attribute, r.after) << int{r.before};
    }
}

TEST(MoveCursor, IgnoresPositionsOffTheScreen) {
    ScriptedPlatform platform;
    Console con{platform};
    move_cursor(con, 7, 9);
    // One step beyond each edge of the screen. Such a move is dropped, not clamped to the nearest
    // cell.
    for (const auto& [c, r] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) move_cursor(con, c, r);
    EXPECT_EQ(con.screen.cursor_column, 7);
    EXPECT_EQ(con.screen.cursor_row, 9);
}

TEST(ScreenRect, SaveAndRestoreRoundTrip) {
    ScriptedPlatform platform;
    Console con{platform};
    set_attribute(con, 0x1F);
    print_field(con, 1, 13, 80, "row thirteen");
    // Four rows of 80 cells at two bytes each, character then attribute: 4 * 80 * 2 = 640.
    std::array<std::uint8_t, 640> saved{};
    save_screen_rect(con, 1, 13, 80, 16, saved);
    EXPECT_EQ(saved[0], 'r');
    EXPECT_EQ(saved[1], 0x1F);
    const Screen before = con.screen;
    set_attribute(con, 0x4E);
    for (int row = 13; row <= 16; ++row) print_field(con, 1, row, 80, "box");
    move_cursor(con, 3, 3);
    restore_screen_rect(con, 1, 13, 80, 16, saved);
    EXPECT_EQ(con.screen.cells, before.cells);
    EXPECT_EQ(con.screen.cursor_column, 3);
    EXPECT_EQ(con.current_attribute, 0x4E);
}

TEST(ReadKey, BuildsKeyCodesFromKeyStrokes) {
    ScriptedPlatform platform;
    // Each stroke is a character and a scan code. A character other than zero is the key code
    // itself; with zero the code is 0x100 plus the scan code, so {0, 0x3B} gives 0x13B.
    platform.keys = {{27, 0x01}, {13, 0x1C}, {8, 0x0E}, {0, 0x3B}, {0, 0x53}, {0, 0x20}};
    Console con{platform};
    for (const int want : {27, 13, 8, 0x13B, 0x153, 0x120}) EXPECT_EQ(read_key(con), want);
    EXPECT_EQ(platform.frames.size(), 6u);  // the screen is shown before every wait
    EXPECT_THROW((void)read_key(con), InputClosed);
}

TEST(ReadChar, ExtendedKeysGiveOneZero) {
    ScriptedPlatform platform{0x141, 27, 'r'};
    Console con{platform};
    // The scan code of the extended key is dropped: the next read already gives the following key,
    // 27.
    EXPECT_EQ(read_char(con), 0);
    EXPECT_EQ(read_char(con), 27);
    EXPECT_EQ(upper_key(read_char(con)), 'R');
}

TEST(UpperKey, OnlyAsciiLettersChange) {
    struct Row {
        KeyCode key;
        std::uint8_t upper;
    };
    // The key is first cut to its low byte, so 0x159 gives 0x59, the same as the letter Y. Callers
    // that must tell extended keys apart have to compare the whole code.
    static constexpr Row ROWS[] = {{0x61, 0x41}, {0x7A, 0x5A}, {0x159, 0x59}, {0x82, 0x82},
                                   {0x39, 0x39}, {0x120, 0x20}, {0x100, 0x00}, {0x60, 0x60}};
    for (const Row& r : ROWS) EXPECT_EQ(upper_key(r.key), r.upper) << r.key;
}

TEST(Beep, PresentsBeforeTheTone) {
    ScriptedPlatform platform;
    Console con{platform};
    print_field(con, 1, 1, 1, "Q");
    beep(con, REJECTED_KEY_CUE);
    ASSERT_EQ(platform.tones, (std::vector<Tone>{{250, 20}}));
    ASSERT_EQ(platform.frames.size(), 1u);
    EXPECT_EQ(platform.frames[0].bytes_at(1, 1, 1), "Q");
}

TEST(Cp437, GlyphsRoundTrip) {
    // Bytes 0 and 255 are left out of the round trip.
    for (int b = 1; b < 255; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(byte)), byte) << b;
    }
    EXPECT_EQ(cp437_to_utf8(0xE6), "µ");
    EXPECT_EQ("╔═µ↑↓◄"_cp437, "\xC9\xCD\xE6\x18\x19\x11");
}

}  // namespace
}  // namespace orbalix
