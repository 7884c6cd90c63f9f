#pragma once

#include <array>
#include <optional>
#include <string>

#include "console/screen.h"
#include "terminal_codec/terminal_capabilities.h"
#include "terminal_codec/terminal_glyphs.h"

namespace orbalix {

// What the terminal must have set to show a cell, each part as it is sent, or -1 where the
// cell does not care (a blank shows no foreground).
struct Pen {
    int foreground = -1;  // 0..15, or 0..7 in ANSI_8
    int background = -1;  // 0..7; in MONOCHROME whether reverse video is on
    int blink = -1;
    int bold = -1;
};

// What the terminal is known to have set (cursor, colours, blink, character set, cursor
// look) and the shortest bytes that change it. Unknown parts are sent in full.
class TerminalState {
public:
    explicit TerminalState(const TerminalCapabilities& caps);

    // Forgets everything known; the next operations send what they need in full.
    void forget();
    // Resets the attributes and the character set and clears the terminal's whole screen.
    void clear(std::string& out);
    // Tells how many columns the terminal's window has (0: not known). An erase to the end of
    // the row reaches the window's edge, so it is used only in a window exactly 80 wide.
    void set_window_columns(int columns);

    // The number of bytes a move of the cursor to (column, row) takes; 0 when it is there.
    [[nodiscard]] int move_cost(int column, int row) const;
    // Moves the cursor to (column, row) by the shortest sequence.
    void move_to(std::string& out, int column, int row);
    // The cursor's column, or 0 when it is not known.
    [[nodiscard]] int cursor_column() const { return column_; }
    // The cursor's row, or 0 when it is not known.
    [[nodiscard]] int cursor_row() const { return row_; }

    // The pen that cell (as visible_part gives it) needs in this colour mode.
    [[nodiscard]] Pen pen_of(Cell cell) const;
    // Whether cell (as visible_part gives it) can be written without a change of colours,
    // blink or character set.
    [[nodiscard]] bool writes_as_is(Cell cell) const;
    // The number of bytes the glyph of cell takes.
    [[nodiscard]] int glyph_length(Cell cell) const;
    // Writes cell at the cursor after setting what it needs; the cursor steps right.
    void write(std::string& out, Cell cell);
    // The bytes that repeat the glyph just written count more times; 0 when the terminal
    // cannot repeat a glyph.
    [[nodiscard]] int repeat_cost(int count) const;
    // Repeats the glyph just written count more times; the cursor steps on past them.
    void repeat(std::string& out, int count);
    // From now on no glyph is repeated: the terminal was found not to repeat one.
    void stop_repeating() { repeat_ = false; }
    // Paints count cells from the cursor as blanks with the background of blank, by an
    // erase of exactly those cells (or of the rest of the row when they end it and the window
    // is 80 wide); the cursor stays. Only for terminals whose erases paint the background.
    void erase(std::string& out, Cell blank, int count);
    // Whether an erase of the cells to the end of the row takes only the three bytes of EL.
    [[nodiscard]] bool erases_whole_tail() const { return erase_line_; }

    // Scrolls rows top..bottom by one row, up (the rows move up, a blank row comes in at the
    // bottom) or down; the cursor ends at the top left. The new row holds blanks of the
    // current background where the window is exactly 80 wide and erases paint the background,
    // and that blank is returned; elsewhere the background is first set to the terminal's
    // default, so that nothing is painted past column 80, and nothing is returned.
    [[nodiscard]] std::optional<Cell> scroll(std::string& out, int top, int bottom, bool up);

    // Shows the cursor at the screen's position with the look of its shape, or hides it. A
    // shown cursor marks where the user types, so the colours of the cell under it are set
    // as well: the next typed character then needs no colour change. The character set is
    // left at ASCII, so that nothing written after the frame is drawn in the line-drawing set.
    void place_cursor(std::string& out, const Screen& screen);

private:
    // Sends the SGR changes that cell needs.
    void set_pen(std::string& out, Cell cell);
    // Switches G0 to the DEC line-drawing set or back to ASCII.
    void set_line_drawing(std::string& out, bool on);

    ColorMode colors_;
    bool backspace_;
    bool repeat_;
    bool background_color_erase_;
    bool erase_line_capable_;
    bool window_exact_ = false;  // the window is known to be exactly 80 columns wide
    bool erase_line_ = false;    // EL may be used: the terminal has it and the window is exact
    std::array<TerminalGlyph, 256> glyphs_{};
    int column_ = 0;       // 0: not known
    int row_ = 0;          // 0: not known
    // The colours as sent: 0..15 (0..7 in ANSI_8, and the background always); -1 none of ours,
    // which clear() and scroll() leave as the terminal's own default.
    int foreground_ = -1;
    int background_ = -1;
    int blink_ = -1;
    int bold_ = -1;
    int line_drawing_ = -1;
    int cursor_visible_ = -1;
    int cursor_style_ = -1;  // the DECSCUSR parameter last sent
};

// The part of a cell that can be seen: a blank (0x00, 0x20, 0xFF) becomes a space with its
// background only, since neither foreground nor blink shows on it.
[[nodiscard]] constexpr Cell visible_part(Cell cell) {
    if (!blank_glyph(cell.character)) return cell;
    return Cell{' ', static_cast<std::uint8_t>(cell.attribute & 0x70)};
}

}  // namespace orbalix
