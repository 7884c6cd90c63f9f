/*
 * Drives Renderer with whole screens and checks both the bytes it writes and what a terminal
 * emulator makes of them. RenderedTerminal ties the parts together: it starts a session, then each
 * show() renders a Screen into one shared buffer and feeds that to the emulator, so a later frame
 * is a difference against the state the earlier ones left. The helper functions build screens and
 * terminal capabilities or scan the output for forbidden bytes, erases and character set mistakes.
 * Exact byte strings are compared where the shortest output matters, and the emulator's cells
 * where the picture matters.
 */
#include "terminal_codec/renderer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "vterm_emulator.h"

namespace orbalix {
namespace {

// A mode left out of this list is missed by utf8_terminals(), which makes four terminals of each
// mode (20 in all), and by the allocation test.
constexpr ColorMode ALL_MODES[] = {ColorMode::TRUECOLOR, ColorMode::XTERM_256, ColorMode::ANSI_16,
                                   ColorMode::ANSI_8, ColorMode::MONOCHROME};

std::string mode_name(const TerminalCapabilities& caps) {
    // Indexed by the numeric value of the mode, not by its place in ALL_MODES, so the names must
    // keep the order of the enumerators of ColorMode.
    static constexpr const char* NAMES[] = {"truecolor", "256", "ansi16", "ansi8", "mono"};
    return std::string{NAMES[static_cast<int>(caps.colors)]} + (caps.utf8 ? " utf8" : " ascii") +
           (caps.background_color_erase ? " bce" : "") + (caps.repeat ? " rep" : "") +
           (caps.scroll_region ? " scroll" : "") + (caps.erase_line ? " el" : "") +
           (caps.backspace ? " bs" : "");
}

// A terminal that offers REP, a scroll region, EL and BS besides.
TerminalCapabilities offering_everything(TerminalCapabilities caps) {
    // The parameter is a copy, so the caller's capabilities stay plain and both variants can be
    // used side by side.
    caps.repeat = caps.scroll_region = caps.erase_line = caps.backspace = true;
    return caps;
}

// Every colour mode, with and without background colour erase, in UTF-8; each plain and
// offering everything.
std::vector<TerminalCapabilities> utf8_terminals() {
    std::vector<TerminalCapabilities> all;
    for (const ColorMode mode : ALL_MODES) {
        for (const bool bce : {false, true}) {
            all.push_back({mode, true, bce});
            all.push_back(offering_everything({mode, true, bce}));
        }
    }
    return all;
}

// A terminal of 25 rows fed by a renderer, from the session's start sequence on.
struct RenderedTerminal {
    // One session: renderer and emulator are built from the same capabilities and width. They must
    // see the same bytes in the same order, because the renderer leaves out whatever it believes
    // the terminal already shows.
    explicit RenderedTerminal(const TerminalCapabilities& c, int columns = SCREEN_COLUMNS)
        : caps{c}, renderer{c}, emulator{c.utf8, columns} {
        emulator.feed(Renderer::enter_sequence());
        // Has to be told before the first frame: whether a row may be erased to its end depends on
        // the window ending at column 80.
        renderer.set_window_columns(columns);
        // Reserved once here, so that the allocation test can tell from the address of the data
        // whether a frame outgrew MAX_FRAME_BYTES.
        out.reserve(MAX_FRAME_BYTES);
    }
    // Renders the screen, feeds the bytes to the emulator and returns them.
    const std::string& show(const Screen& screen) {
        // Each frame replaces the contents of the buffer. The reference returned below therefore
        // holds the latest frame only; copy it to keep it past the next show().
        renderer.render(screen, out);
        emulator.feed(out);
        return out;
    }
    TerminalCapabilities caps;
    Renderer renderer;
    VtermEmulator emulator;
    std::string out;
};

// Every byte and every attribute, each byte beside several attributes.
Screen every_byte_screen() {
    Screen screen;
    // 7 is odd, so i * 7 runs through all 256 attributes in each block of 256 cells, and i / 256
    // shifts the pairing by one per block. Byte 1 gets attribute 7 at i = 1, and at i = 257 it
    // gets (1799 + 1) % 256 = 8.
    for (std::size_t i = 0; i < screen.cells.size(); ++i)
        screen.cells[i] = {static_cast<std::uint8_t>(i % 256),
                           static_cast<std::uint8_t>((i * 7 + i / 256) % 256)};
    screen.cursor_column = 80;
    screen.cursor_row = 25;
    return screen;
}

// Fails unless every byte is printable, or CR, LF, BS, ESC, or part of well-formed UTF-8 of a
// character outside the C1 controls.
testing::AssertionResult only_safe_bytes(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // ESC has to pass because escape sequences begin with it. This scan alone can't tell such
        // an ESC from one that came out of a cell, which is why callers look at the emulator's
        // cells as well.
        if (b == 0x1B || b == '\r' || b == '\n' || b == '\b' || (b >= 0x20 && b < 0x7F)) continue;
        // The number of continuation bytes: two after 0xE0 to 0xEF, one after 0xC2 to 0xDF.
        // Anything else gives -1 and fails, which covers DEL, stray continuation bytes, the
        // overlong leads 0xC0 and 0xC1, and four-byte forms.
        const int extra = b >= 0xE0 && b < 0xF0 ? 2 : b >= 0xC2 && b < 0xE0 ? 1 : -1;
        // The second test catches a sequence cut off by the end of the frame, before the loop
        // below would read past it.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= bytes.size())
            return testing::AssertionFailure() << "raw byte " << int{b} << " at " << i;
        // Keeps the payload bits of the lead byte, five or four, and the loop appends six per
        // continuation byte. 0xC2 0xB5 becomes (0x02 << 6) | 0x35 = 0xB5.
        char32_t u = b & (extra == 1 ? 0x1F : 0x0F);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                return testing::AssertionFailure() << "broken UTF-8 at " << i;
            u = (u << 6) | (next & 0x3F);
        }
        // A C1 control can hide in well-formed UTF-8: 0xC2 0x9B decodes to 0x9B, which is CSI. The
        // first printable character above that range is 0xA0.
        if (u < 0xA0)
            return testing::AssertionFailure()
                   << "control " << static_cast<unsigned>(u) << " at " << i;
        // Skips the continuation bytes; the loop's own increment steps over the lead byte.
        i += static_cast<std::size_t>(extra);
    }
    return testing::AssertionSuccess();
}

TEST(Renderer, PaintsEveryByteAndAttributeExactlyInEachMode) {
    // Each terminal below is new, so this screen is its first frame and nothing can be left out as
    // already shown.
    const Screen screen = every_byte_screen();
    for (const TerminalCapabilities& caps : utf8_terminals()) {
        RenderedTerminal terminal{caps};
        const std::string& out = terminal.show(screen);
        EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps)) << mode_name(caps);
        EXPECT_TRUE(only_safe_bytes(out)) << mode_name(caps);
        // A full paint is bracketed by setting and resetting private mode 2026, synchronized
        // output, so that the terminal can present it in one piece. The list test expects small
        // frames to go without it.
        EXPECT_TRUE(out.starts_with("\x1b[?2026h") && out.ends_with("\x1b[?2026l"))
            << mode_name(caps);
    }
}

TEST(Renderer, ControlBytesInCellsNeverReachTheTerminalAsControls) {
    // ESC, BEL, CSI in its 8-bit form and LF, the last one in cell (80, 25).
    Screen screen;
    static constexpr std::uint8_t HOSTILE[] = {0x1B, 0x07, 0x9B, 0x0A};
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
        // The index cycles with the column: column 1 takes 0x07, column 2 takes 0x9B, column 4
        // takes 0x1B. Neighbouring cells thus hold different control bytes.
        screen.at(column, 12) = {HOSTILE[column % 4], 0x1F};
        screen.at(column, 25) = {HOSTILE[column % 4], 0x4E};
    }
    screen.cursor_column = 5;
    screen.cursor_row = 3;
    for (const TerminalCapabilities& caps : utf8_terminals()) {
        RenderedTerminal terminal{caps};
        EXPECT_TRUE(only_safe_bytes(terminal.show(screen))) << mode_name(caps);
        EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps)) << mode_name(caps);
        screen.at(40, 12).character = 0x9B;  // one changed cell on its own
        screen.at(41, 12).character = 0x1B;
        EXPECT_TRUE(only_safe_bytes(terminal.show(screen))) << mode_name(caps);
        EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps)) << mode_name(caps);
    }
}

TEST(Renderer, SendsNothingWhenNothingChangedAndOnlyTheChangedCell) {
    Screen screen = every_byte_screen();
    // One attribute everywhere and a hidden cursor leave nothing to send for a changed cell but a
    // move and its glyph; a second colour or a visible cursor would add bytes to the exact string
    // below.
    for (Cell& cell : screen.cells) cell.attribute = 0x1F;
    screen.cursor_shape = 0x2000;
    for (const TerminalCapabilities& caps : utf8_terminals()) {
        RenderedTerminal terminal{caps};
        (void)terminal.show(screen);
        EXPECT_EQ(terminal.show(screen), "") << mode_name(caps);
        // One move and one glyph, in the colours already set.
        Screen changed = screen;
        changed.at(33, 14) = {0xE6, 0x1F};
        // The sequence names the row before the column, the reverse of at(33, 14). Byte 0xE6 is
        // sent as U+00B5, in UTF-8 0xC2 0xB5, and no colour sequence may come between.
        EXPECT_EQ(terminal.show(changed), "\x1b[14;33H\xc2\xb5") << mode_name(caps);
        EXPECT_TRUE(emulator_shows(terminal.emulator, changed, caps)) << mode_name(caps);
    }
}

TEST(Renderer, FollowsRandomEditsFrameByFrame) {
    // The fixed seed makes a failure repeatable. The generator runs on from one terminal to the
    // next, so changing the list of terminals or the order of the draws changes the edits that
    // follow.
    std::mt19937 random{2024};
    // Yields 0 to n - 1. n must be positive, or the remainder would divide by zero.
    const auto below = [&random](int n) {
        return static_cast<int>(random() % static_cast<unsigned>(n));
    };
    static constexpr std::uint16_t SHAPES[] = {0x0607, 0x0007, 0x2000, 0x0E0F, 0x0706};
    static constexpr std::uint8_t ATTRIBUTES[] = {0x1F, 0x4E, 0x0F, 0x7F, 0xF1, 0x9F, 0x5F, 0x07};
    std::vector<TerminalCapabilities> terminals = utf8_terminals();
    terminals.push_back({ColorMode::XTERM_256, false, false});
    terminals.push_back(offering_everything({ColorMode::XTERM_256, false, true}));
    for (const TerminalCapabilities& caps : terminals) {
        RenderedTerminal terminal{caps};
        Screen screen;
        for (int frame = 0; frame < 150; ++frame) {
            // Zero to three edits, so some frames carry no edit and have to keep the picture as it
            // is.
            const int edits = below(4);
            for (int e = 0; e < edits; ++e) {
                const int row = 1 + below(SCREEN_ROWS);
                const int column = 1 + below(SCREEN_COLUMNS);
                // About a third of the edits are runs that stay in their row: from column 70 the
                // length is at most 1 + 10 = 11, which ends at column 80.
                const int length = below(3) == 0 ? 1 + below(SCREEN_COLUMNS - column + 1) : 1;
                // Half of the edits draw from the short list, so neighbouring edits often share
                // colours; the other half may take any attribute.
                const std::uint8_t attribute =
                    below(2) == 0 ? ATTRIBUTES[below(8)] : static_cast<std::uint8_t>(below(256));
                for (int c = column; c < column + length; ++c) {
                    // A quarter of the cells become blanks and a quarter take 0xB0 to 0xDF, the
                    // shades, blocks and box lines, so that erases and line-drawing glyphs turn up
                    // far more often than with even odds.
                    const int kind = below(4);
                    const std::uint8_t byte = kind == 0 ? ' '
                                              : kind == 1
                                                  ? static_cast<std::uint8_t>(0xB0 + below(48))
                                                  : static_cast<std::uint8_t>(below(256));
                    screen.at(c, row) = {byte, attribute};
                }
            }
            if (below(3) == 0) {
                screen.cursor_column = 1 + below(SCREEN_COLUMNS);
                screen.cursor_row = 1 + below(SCREEN_ROWS);
            }
            if (below(5) == 0) screen.cursor_shape = SHAPES[below(5)];
            // Frames 49, 99 and 149 are repainted in full, which mixes complete frames with the
            // differences before and after them.
            if (frame % 50 == 49) terminal.renderer.invalidate();
            const std::string& out = terminal.show(screen);
            // ASSERT ends the whole test at the first bad frame. Later frames build on what that
            // one left, so their failures would tell nothing new.
            ASSERT_TRUE(only_safe_bytes(out)) << mode_name(caps) << " frame " << frame;
            ASSERT_TRUE(emulator_shows(terminal.emulator, screen, caps))
                << mode_name(caps) << " frame " << frame;
        }
    }
}

TEST(Renderer, InvalidateRepaintsWhatTheTerminalLost) {
    const TerminalCapabilities caps{ColorMode::TRUECOLOR, true, false};
    RenderedTerminal terminal{caps};
    const Screen screen = every_byte_screen();
    (void)terminal.show(screen);
    // Besides clearing, this leaves underline switched on and the cursor hidden, neither of which
    // the renderer knows of.
    terminal.emulator.feed(
        "\x1b[0m\x1b[2J\x1b[4mjunk\x1b[?25l");  // the terminal was cleared behind our back
    // Without this the screen would equal the last one rendered, and nothing would be sent.
    terminal.renderer.invalidate();
    (void)terminal.show(screen);
    EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps));
    // Underline stays in force until a later attribute sequence ends it, so the repaint must reset
    // the attributes before its first glyph.
    EXPECT_EQ(terminal.emulator.cell(1, 1).attrs.underline, 0u);
}

TEST(Renderer, CursorShowsWithTheLookOfItsShapeOrHides) {
    // The look is printed when a check fails; the comparison itself is made by emulator_shows from
    // the shape.
    struct Row {
        std::uint16_t shape;
        const char* look;
    };
    // The order of the two bytes counts: 0x0607 is an underline, while the same bytes swapped,
    // 0x0706, hide the cursor.
    static constexpr Row ROWS[] = {
        {0x0607, "underline"}, {0x0707, "underline"}, {0x0E0F, "underline"}, {0x0D0E, "underline"},
        {0x0007, "block"},     {0x040F, "block"},     {0x2000, "hidden"},    {0x0706, "hidden"},
    };
    const TerminalCapabilities caps{ColorMode::ANSI_16, true, false};
    RenderedTerminal terminal{caps};
    Screen screen;
    for (const Row& r : ROWS) {
        screen.cursor_shape = r.shape;
        // The position changes together with the shape, so these frames need both updates. Each
        // change on its own is checked after the loop.
        screen.cursor_column = screen.cursor_column % 80 + 7;
        (void)terminal.show(screen);
        EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps)) << r.look << " " << r.shape;
    }
    // Only what changed is sent: a move alone, then a look alone.
    screen.cursor_shape = 0x0607;
    screen.cursor_column = 10;
    (void)terminal.show(screen);
    screen.cursor_column = 12;
    // From column 10 to 12 in the same row is two to the right, sent as a relative move because it
    // is shorter than an absolute position.
    EXPECT_EQ(terminal.show(screen), "\x1b[2C");
    screen.cursor_shape = 0x0007;
    // CSI 2 SP q selects a steady block. The cursor has not moved since the last frame, so no move
    // may come with it.
    EXPECT_EQ(terminal.show(screen), "\x1b[2 q");
}

// Whether the bytes hold an erase-characters sequence (CSI n X).
bool has_erase_characters(std::string_view bytes) {
    // Looks at each CSI in turn, and only a plain number directly followed by X counts. In ESC [ 8
    // 0 X the digits run from offset 2 to 4 and X stands at 4; a sequence with a semicolon stops
    // the digit scan and is passed over.
    for (std::size_t at = bytes.find("\x1b["); at != std::string_view::npos;
         at = bytes.find("\x1b[", at + 1)) {
        std::size_t end = at + 2;
        while (end < bytes.size() && bytes[end] >= '0' && bytes[end] <= '9') ++end;
        if (end > at + 2 && end < bytes.size() && bytes[end] == 'X') return true;
    }
    return false;
}

TEST(Renderer, BlanksAreErasedOnlyWhereErasesPaintTheBackground) {
    Screen text;
    for (Cell& cell : text.cells) cell = {'X', 0x1F};
    Screen blanks;
    for (Cell& cell : blanks.cells) cell = {' ', 0x7F};
    // A stretch of 21 blanks in another colour splits row 9, so one erase can't cover the row and
    // the background must change on the way.
    for (int column = 30; column <= 50; ++column) blanks.at(column, 9).attribute = 0xF1;
    for (const bool bce : {false, true}) {
        const TerminalCapabilities caps{ColorMode::XTERM_256, true, bce};
        RenderedTerminal terminal{caps};
        // Text, erased to blanks, and the same text again: the erased cells must not be
        // taken for still holding it.
        for (const Screen* screen : {&text, &blanks, &text}) {
            const std::string& out = terminal.show(*screen);
            // A terminal without background colour erase fills erased cells with its default
            // background, so coloured blanks must be written as spaces there. The text screens
            // hold no blanks and need no erase.
            EXPECT_EQ(has_erase_characters(out), bce && screen == &blanks);
            EXPECT_EQ(out.find("\x1b[K"), std::string::npos);  // it would paint past column 80
            EXPECT_TRUE(emulator_shows(terminal.emulator, *screen, caps)) << bce;
        }
    }
}

// A screen like the main one: double lines around a list of foods on blue, the row of the
// highlight fixed at row 12 while the list moves under it, first the number of its top food.
Screen list_screen(int first) {
    static constexpr const char* FOODS[] = {
        "MILK, WHOLE", "EGG, RAW", "RICE, WHITE, COOKED", "COFFEE, BREWED", "BREAD, RYE",
        "APPLES, RAW, WITH SKIN", "BEANS, KIDNEY", "CHEESE, CHEDDAR", "OATS", "TOMATOES, RED",
        "BUTTER, SALTED", "POTATOES, BAKED", "CHICKEN, ROASTED", "YOGURT, PLAIN", "TEA, BLACK",
        "CARROTS, RAW", "PEANUTS, DRY-ROASTED", "SPINACH", "HONEY", "LENTILS, BOILED"};
    Screen screen;
    for (Cell& cell : screen.cells) cell = {' ', 0x1F};
    for (int column = 10; column <= 70; ++column)
        screen.at(column, 3) = screen.at(column, 22) = {0xCD, 0x1F};
    // The sides are the same from row 4 to row 21, so scrolling whole rows of the list leaves them
    // in place.
    for (int row = 4; row <= 21; ++row) screen.at(10, row) = screen.at(70, row) = {0xBA, 0x1F};
    for (int row = 5; row <= 20; ++row) {
        // Rows 5 to 20 show 16 names, the last of them FOODS[first + 15]. With 20 names, first
        // must lie between 0 and 4.
        const char* name = FOODS[first + row - 5];
        // The highlight belongs to the row, not to the food. When a scroll carries row 12 up to
        // row 11, both rows need new colours, so a scroll alone is not enough.
        const std::uint8_t attribute = row == 12 ? 0x4E : 0x1F;
        for (int column = 12; column <= 68; ++column) screen.at(column, row).attribute = attribute;
        for (int i = 0; name[i] != 0; ++i)
            screen.at(18 + i, row).character = static_cast<std::uint8_t>(name[i]);
    }
    screen.cursor_shape = 0x2000;
    return screen;
}

TEST(Renderer, ScrollsAShiftedListAndChangesNothingPastTheEightiethColumn) {
    // A window of 100 columns has 20 to the right of the screen, which the renderer must leave
    // untouched.
    for (const int columns : {80, 100}) {
        for (const TerminalCapabilities& plain :
             {TerminalCapabilities{ColorMode::XTERM_256, true, true},
              TerminalCapabilities{ColorMode::XTERM_256, true, false},
              TerminalCapabilities{ColorMode::MONOCHROME, true, true}}) {
            const TerminalCapabilities caps = offering_everything(plain);
            const std::string name = mode_name(caps) + " in " + std::to_string(columns);
            RenderedTerminal terminal{caps, columns};
            const std::string first = terminal.show(list_screen(0));
            // An erase to the row's end only where the window ends at column 80.
            EXPECT_EQ(first.find("\x1b[K") != std::string::npos,
                      columns == SCREEN_COLUMNS && caps.background_color_erase)
                << name;
            struct Step {
                int first;
                const char* scroll;
            };
            // The leading r is the end of the sequence that sets the scroll region, whose rows are
            // left open here. From list 0 to list 1 the names move up (CSI S), and back again they
            // move down (CSI T); the closing CSI r lifts the region, so that later output is not
            // confined to it.
            for (const Step step : {Step{1, "r\x1b[S\x1b[r"}, Step{0, "r\x1b[T\x1b[r"}}) {
                const Screen screen = list_screen(step.first);
                const std::string& out = terminal.show(screen);
                EXPECT_NE(out.find(step.scroll), std::string::npos) << name << ": " << out;
                EXPECT_FALSE(Renderer::opens_update(out)) << name << ": a small frame";
                EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps)) << name;
                if (columns == SCREEN_COLUMNS) continue;
                EXPECT_EQ(out.find("\x1b[K"), std::string::npos) << name;
                // A scroll moves the full width of the window, and with background colour erase
                // the new row takes the current background. A scroll sent while a colour is set
                // would show in columns 81 to 100.
                for (int row = 1; row <= SCREEN_ROWS; ++row)
                    for (int column = SCREEN_COLUMNS + 1; column <= columns; ++column) {
                        const VTermScreenCell cell = terminal.emulator.cell(column, row);
                        // Reverse video is checked too, since it swaps the colours and a cell with
                        // the default background would still look painted.
                        ASSERT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg) && !cell.attrs.reverse)
                            << name << " (" << column << ", " << row << ")";
                    }
            }
        }
    }
}

TEST(Renderer, RepeatsARunOfOneGlyphWhereTheTerminalCanAndMovesLeftByBackspace) {
    Screen screen;
    for (int column = 5; column <= 64; ++column) screen.at(column, 2) = {0xCD, 0x1F};
    screen.cursor_shape = 0x2000;
    for (const bool offered : {false, true}) {
        TerminalCapabilities caps{ColorMode::XTERM_256, true, false};
        if (offered) caps = offering_everything(caps);
        RenderedTerminal terminal{caps};
        const std::string& out = terminal.show(screen);
        // Columns 5 to 64 are 60 cells: the glyph U+2550 is written once and CSI 59 b repeats it
        // 59 times.
        EXPECT_EQ(out.find("\xe2\x95\x90\x1b[59b") != std::string::npos, offered) << out;
        EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps));
        // Two cells left of the cursor: two backspaces, or CSI 2 D.
        Screen moved = screen;
        // This frame only puts the cursor at column 30. With it in place, the next one has nothing
        // but the move of two to the left to send.
        moved.cursor_shape = 0x0607;
        moved.cursor_column = 30;
        moved.cursor_row = 2;
        (void)terminal.show(moved);
        moved.cursor_column = 28;
        EXPECT_EQ(terminal.show(moved), offered ? "\b\b" : "\x1b[2D");
    }
}

// Fails unless every printable byte written while the DEC line-drawing set is selected is one
// of the line-drawing characters, and the frame leaves ASCII selected.
testing::AssertionResult only_line_drawing_in_that_set(std::string_view bytes) {
    bool line_drawing = false;
    std::string allowed;
    // The permitted characters come from the glyph table itself, asked for its form without UTF-8,
    // so a new line-drawing glyph is accepted without a change here.
    for (int b = 0; b < 256; ++b) {
        const TerminalGlyph glyph = terminal_glyph(static_cast<std::uint8_t>(b), false);
        if (glyph.line_drawing) allowed += glyph.bytes[0];
    }
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\x1b') {
            // ESC ( 0 selects the line-drawing set and ESC ( B goes back to ASCII. The state
            // carries on through the rest of the frame.
            if (bytes.substr(i, 3) == "\x1b(0") line_drawing = true;
            if (bytes.substr(i, 3) == "\x1b(B") line_drawing = false;
            // From here end is moved to the last byte of the sequence, so that letters and digits
            // inside it are not taken for text: i + 2 for a set selection, the final byte for a
            // CSI, otherwise i + 1.
            std::size_t end = i + 1;
            if (end < bytes.size() && (bytes[end] == '(' || bytes[end] == ')')) {
                end += 1;
            } else if (end < bytes.size() && bytes[end] == '[') {
                // Increments before testing, because the bracket itself (0x5B) lies in the range
                // of final bytes and would end the scan at once.
                while (++end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) {
                }
            }
            i = end;
            continue;
        }
        if (line_drawing && bytes[i] >= 0x20 && allowed.find(bytes[i]) == std::string::npos)
            return testing::AssertionFailure() << "'" << bytes[i] << "' in the line-drawing set at "
                                               << i;
    }
    // The next frame goes on from this state, and its ordinary letters would come out as lines.
    if (line_drawing) return testing::AssertionFailure() << "the frame ends in the line-drawing set";
    return testing::AssertionSuccess();
}

TEST(Renderer, WritesNothingButLineDrawingCharactersInTheLineDrawingSet) {
    for (const TerminalCapabilities& caps :
         {TerminalCapabilities{ColorMode::ANSI_8, false, false},
          offering_everything({ColorMode::XTERM_256, false, true})}) {
        RenderedTerminal terminal{caps};
        // The three screens go to one terminal in turn, so the second and third frames are
        // differences against the one before, not first paints.
        for (const Screen& screen : {every_byte_screen(), list_screen(0), list_screen(1)})
            EXPECT_TRUE(only_line_drawing_in_that_set(terminal.show(screen))) << mode_name(caps);
    }
}

TEST(Renderer, LeavingResetsTheColoursBeforeTheLastClearWithoutAnAlternateScreen) {
    Screen last;  // the program's last screen: blanks, bright white on black
    for (Cell& cell : last.cells) cell = {' ', 0x0F};
    for (const bool alternate : {true, false}) {
        TerminalCapabilities caps{ColorMode::ANSI_8, true, true};
        caps.alternate_screen = alternate;
        RenderedTerminal terminal{caps};
        (void)terminal.show(list_screen(0));
        (void)terminal.show(last);
        const std::string_view leave = terminal.renderer.leave_sequence();
        const std::size_t clear = leave.find("\x1b[2J");
        // Leaving the alternate screen brings back what was there before, so a clear is needed
        // only without one.
        EXPECT_EQ(clear != std::string_view::npos, !alternate) << leave;
        if (alternate) continue;
        // This terminal erases with the current background, so a clear before the reset would
        // leave the window in the program's colours. A missing reset fails as well, since npos is
        // greater than any position.
        EXPECT_LT(leave.find("\x1b[0m"), clear);
        terminal.emulator.feed(leave);
        const VTermScreenCell cell = terminal.emulator.cell(40, 12);
        EXPECT_TRUE(VTERM_COLOR_IS_DEFAULT_BG(&cell.bg));
    }
}

TEST(Renderer, NeverAllocatesOnceTheBufferIsReserved) {
    // A frame as long as they come: every cell changes colours, blink and glyph width.
    Screen worst;
    // Neighbours differ in all attribute bits, so no cell can reuse the colours before it. Without
    // UTF-8, 0xC9 is a line-drawing character and the letter q is not, so the character set
    // changes at each cell as well.
    for (std::size_t i = 0; i < worst.cells.size(); ++i)
        worst.cells[i] = i % 2 == 0 ? Cell{0xC9, 0xFF} : Cell{'q', 0x00};
    worst.cursor_shape = 0x0607;
    for (const ColorMode mode : ALL_MODES) {
        RenderedTerminal terminal{{mode, false, false}};
        const char* const data = terminal.out.data();
        (void)terminal.show(every_byte_screen());
        // Forces the worst screen to be painted in full, whatever the frame before has left.
        terminal.renderer.invalidate();
        EXPECT_LE(terminal.show(worst).size(), MAX_FRAME_BYTES);
        // Growing the buffer would move it to another address, so an equal pointer shows that the
        // reserved space was enough and the buffer was not swapped for another.
        EXPECT_EQ(terminal.out.data(), data);
    }
}

TEST(Renderer, FallsBackToLineDrawingAndAsciiWithoutUtf8) {
    struct Row {
        std::uint8_t byte;
        char32_t shown;
    };
    // Letters stand among the box characters on purpose: a q written with the line-drawing set
    // still selected would show as a horizontal line. Bytes without a near equivalent, such as
    // 0xE8, become a question mark.
    static constexpr Row ROWS[] = {
        {0xC9, U'┌'}, {0xCD, U'─'}, {'A', U'A'},  {0xBA, U'│'}, {0xBC, U'┘'}, {0xC5, U'┼'},
        {0xB1, U'▒'}, {'q', U'q'},  {0x82, U'e'}, {0xE6, U'u'}, {0xF8, U'°'}, {0x01, U'o'},
        {0x7F, U'^'}, {0xE8, U'?'}, {0xFF, U' '}, {0x00, U' '}, {0x1B, U'<'},
    };
    Screen screen;
    int column = 1;
    for (const Row& r : ROWS) screen.at(column++, 5) = {r.byte, 0x1F};
    const TerminalCapabilities caps{ColorMode::ANSI_16, false, false};
    RenderedTerminal terminal{caps};
    const std::string& out = terminal.show(screen);
    // Where char is signed, a byte of 0x80 or more is negative and would pass the comparison
    // without the cast.
    for (const char ch : out) EXPECT_LT(static_cast<unsigned char>(ch), 0x80u);
    // Starts again at column 1 so that the table is read back in the order it was written, one
    // cell per entry.
    column = 1;
    for (const Row& r : ROWS)
        EXPECT_EQ(static_cast<unsigned>(terminal.emulator.glyph(column++, 5)),
                  static_cast<unsigned>(r.shown))
            << "byte " << int{r.byte};
    EXPECT_TRUE(emulator_shows(terminal.emulator, screen, caps));
    // Every byte becomes one printable cell.
    (void)terminal.show(every_byte_screen());
    EXPECT_TRUE(only_safe_bytes(terminal.out));
    for (int c = 1; c <= SCREEN_COLUMNS; ++c)
        EXPECT_GE(static_cast<unsigned>(terminal.emulator.glyph(c, 1)), 0x20u) << c;
}

}  // namespace
}  // namespace orbalix
