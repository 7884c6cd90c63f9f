#include "terminal_codec/terminal_state.h"

#include <cstdio>
#include <string_view>

#include "terminal_codec/terminal_colors.h"

namespace orbalix {
namespace {

constexpr int UNDERLINE_CURSOR = 4;  // steady underline
constexpr int BLOCK_CURSOR = 2;      // steady block

// One escape sequence being chosen.
struct Sequence {
    std::array<char, 16> text{};
    int length = 0;
};

Sequence format_number(const char* format, int number) {
    Sequence s;
    const int written = std::snprintf(s.text.data(), s.text.size(), format, number);
    s.length = written > 0 ? written : 0;
    return s;
}

Sequence literal(std::string_view text) {
    Sequence s;
    for (std::size_t i = 0; i < text.size(); ++i) s.text[i] = text[i];
    s.length = static_cast<int>(text.size());
    return s;
}

// A relative move by count cells: one step needs no number.
Sequence relative(int count, const char* one, const char* many) {
    return count == 1 ? literal(one) : format_number(many, count);
}

Sequence absolute_move(int column, int row) {
    if (column == 1 && row == 1) return literal("\x1b[H");
    Sequence s;
    const int written = std::snprintf(s.text.data(), s.text.size(), "\x1b[%d;%dH", row, column);
    s.length = written > 0 ? written : 0;
    return s;
}

Sequence joined(const Sequence& first, const Sequence& second) {
    Sequence s = first;
    for (int i = 0; i < second.length; ++i)
        s.text[static_cast<std::size_t>(s.length++)] = second.text[static_cast<std::size_t>(i)];
    return s;
}

// The shortest move along the row from from_column (0: not known) to column; nothing when
// the cursor is there already.
Sequence along_row(int from_column, int column) {
    if (from_column == column) return {};
    Sequence best = format_number("\x1b[%dG", column);
    const auto consider = [&best](const Sequence& s) {
        if (s.length < best.length) best = s;
    };
    if (column == 1) consider(literal("\r"));
    if (from_column != 0 && column > from_column)
        consider(relative(column - from_column, "\x1b[C", "\x1b[%dC"));
    if (from_column != 0 && column < from_column)
        consider(relative(from_column - column, "\x1b[D", "\x1b[%dD"));
    return best;
}

// The shortest move up or down the column from from_row to row, which differ. Line feeds
// keep the column (the terminal's output is raw, so none becomes a carriage return too) and
// never scroll, since each goes down to a row that is on the screen.
Sequence along_column(int from_row, int row) {
    if (row < from_row) return relative(from_row - row, "\x1b[A", "\x1b[%dA");
    const int down = row - from_row;
    Sequence best = relative(down, "\x1b[B", "\x1b[%dB");
    if (down < best.length) {
        best = {};
        for (int i = 0; i < down; ++i) best.text[static_cast<std::size_t>(best.length++)] = '\n';
    }
    return best;
}

// The shortest of the moves that are safe from what is known of the cursor: an absolute
// one, or a move along the row joined to a move along the column.
Sequence best_move(int from_column, int from_row, int column, int row) {
    const Sequence absolute = absolute_move(column, row);
    if (from_row == 0) return absolute;
    Sequence relative_move = along_row(from_column, column);
    if (from_row != row) relative_move = joined(relative_move, along_column(from_row, row));
    return relative_move.length < absolute.length ? relative_move : absolute;
}

void append_parameter(std::array<char, 64>& params, std::size_t& length, std::string_view value) {
    if (length > 0) params[length++] = ';';
    for (const char ch : value) params[length++] = ch;
}

// The character set G0 must hold for a glyph: 1 the DEC line-drawing set, 0 ASCII, -1
// either, since the two sets differ only from 0x5F on.
int wanted_set(const TerminalGlyph& glyph) {
    if (glyph.line_drawing) return 1;
    return glyph.length == 1 && glyph.bytes[0] < 0x5F ? -1 : 0;
}

// Without colours, the backgrounds of headings, the highlighted row, bars and pop-ups (red,
// magenta and the other strong ones) show in reverse video; black, blue and grey, the
// backgrounds of the page and its text areas, stay normal.
bool reverse_video(int background) {
    return background != 0 && background != 1 && background != 7;
}

}  // namespace

TerminalState::TerminalState(const TerminalCapabilities& caps) : colors_{caps.colors} {
    for (std::size_t b = 0; b < glyphs_.size(); ++b)
        glyphs_[b] = terminal_glyph(static_cast<std::uint8_t>(b), caps.utf8);
}

void TerminalState::forget() {
    column_ = row_ = 0;
    foreground_ = background_ = blink_ = bold_ = -1;
    line_drawing_ = cursor_visible_ = cursor_style_ = -1;
}

void TerminalState::clear(std::string& out) {
    out += "\x1b[0m\x1b(B\x1b[2J";
    foreground_ = background_ = -1;  // the terminal's own colours are none of ours
    blink_ = bold_ = line_drawing_ = 0;
}

int TerminalState::move_cost(int column, int row) const {
    if (column == column_ && row == row_) return 0;
    return best_move(column_, row_, column, row).length;
}

void TerminalState::move_to(std::string& out, int column, int row) {
    if (column == column_ && row == row_) return;
    const Sequence move = best_move(column_, row_, column, row);
    out.append(move.text.data(), static_cast<std::size_t>(move.length));
    column_ = column;
    row_ = row;
}

bool TerminalState::writes_as_is(Cell cell) const {
    const bool blank = cell.character == ' ';
    const int colour = cell.attribute & 0x0F;
    const int background = (cell.attribute >> 4) & 7;
    if (blink_ != (blank ? 0 : (cell.attribute >> 7))) return false;
    if (colors_ == ColorMode::MONOCHROME) {
        if (background_ != static_cast<int>(reverse_video(background))) return false;
        if (!blank && bold_ != (colour >> 3)) return false;
    } else {
        const int sent_colour = colors_ == ColorMode::ANSI_8 ? colour & 7 : colour;
        if (background_ != background) return false;
        if (!blank && foreground_ != sent_colour) return false;
        if (!blank && colors_ == ColorMode::ANSI_8 && bold_ != (colour >> 3)) return false;
    }
    const int wanted = wanted_set(glyphs_[cell.character]);
    return wanted < 0 || line_drawing_ == wanted;
}

int TerminalState::glyph_length(Cell cell) const {
    return glyphs_[cell.character].length;
}

void TerminalState::write(std::string& out, Cell cell) {
    const TerminalGlyph& glyph = glyphs_[cell.character];
    set_pen(out, cell);
    const int wanted = wanted_set(glyph);
    if (wanted >= 0) set_line_drawing(out, wanted != 0);
    out.append(glyph.bytes.data(), glyph.length);
    // Autowrap is off: a glyph in the last column leaves the cursor there, or on some
    // terminals in a pending state, so its column is treated as not known.
    if (column_ != 0) column_ = column_ < SCREEN_COLUMNS ? column_ + 1 : 0;
}

void TerminalState::erase(std::string& out, Cell blank, int count) {
    set_pen(out, blank);
    // Erase-characters, never erase-to-end-of-line: in a window wider than the screen the
    // latter paints the background on to the window's edge.
    const Sequence s = format_number("\x1b[%dX", count);
    out.append(s.text.data(), static_cast<std::size_t>(s.length));
}

void TerminalState::place_cursor(std::string& out, const Screen& screen) {
    if (cursor_hidden(screen.cursor_shape)) {
        if (cursor_visible_ != 0) out += "\x1b[?25l";
        cursor_visible_ = 0;
        return;
    }
    const int column = screen.cursor_column < 1                ? 1
                       : screen.cursor_column > SCREEN_COLUMNS ? SCREEN_COLUMNS
                                                               : screen.cursor_column;
    const int row = screen.cursor_row < 1             ? 1
                    : screen.cursor_row > SCREEN_ROWS ? SCREEN_ROWS
                                                      : screen.cursor_row;
    move_to(out, column, row);
    // The PC's default shapes start low in the cell (0x0607, 0x0707, 0x0E0F, 0x0D0E).
    const int style = ((screen.cursor_shape >> 8) & 0x1F) >= 5 ? UNDERLINE_CURSOR : BLOCK_CURSOR;
    if (cursor_style_ != style) out += style == UNDERLINE_CURSOR ? "\x1b[4 q" : "\x1b[2 q";
    cursor_style_ = style;
    if (cursor_visible_ != 1) out += "\x1b[?25h";
    cursor_visible_ = 1;
    // Set as for a glyph, so that the foreground is ready even over a blank field.
    set_pen(out, Cell{'X', screen.at(column, row).attribute});
}

void TerminalState::set_pen(std::string& out, Cell cell) {
    const bool blank = cell.character == ' ';
    const int colour = cell.attribute & 0x0F;
    const int background = (cell.attribute >> 4) & 7;
    const int blink = blank ? 0 : cell.attribute >> 7;
    std::array<char, 64> params{};
    std::size_t length = 0;
    if (blink_ != blink) append_parameter(params, length, blink != 0 ? "5" : "25");
    blink_ = blink;
    if (colors_ == ColorMode::MONOCHROME) {
        // background_ holds whether reverse video is on.
        if (!blank && bold_ != (colour >> 3)) {
            bold_ = colour >> 3;
            append_parameter(params, length, bold_ != 0 ? "1" : "22");
        }
        const int reverse = reverse_video(background) ? 1 : 0;
        if (background_ != reverse) {
            background_ = reverse;
            append_parameter(params, length, reverse != 0 ? "7" : "27");
        }
    } else if (!blank) {
        const int sent_colour = colors_ == ColorMode::ANSI_8 ? colour & 7 : colour;
        if (colors_ == ColorMode::ANSI_8 && bold_ != (colour >> 3)) {
            bold_ = colour >> 3;
            append_parameter(params, length, bold_ != 0 ? "1" : "22");
        }
        if (foreground_ != sent_colour) {
            const SgrColor sgr = sgr_color(colors_, false, colour);
            append_parameter(params, length, {sgr.text.data(), sgr.length});
            foreground_ = sent_colour;
        }
    }
    if (colors_ != ColorMode::MONOCHROME && background_ != background) {
        const SgrColor sgr = sgr_color(colors_, true, background);
        append_parameter(params, length, {sgr.text.data(), sgr.length});
        background_ = background;
    }
    if (length == 0) return;
    out += "\x1b[";
    out.append(params.data(), length);
    out += 'm';
}

void TerminalState::set_line_drawing(std::string& out, bool on) {
    if (line_drawing_ == static_cast<int>(on)) return;
    out += on ? "\x1b(0" : "\x1b(B";
    line_drawing_ = on;
}

}  // namespace orbalix
