#include "terminal_codec/terminal_state.h"

#include <cstdio>
#include <string_view>

#include "terminal_codec/terminal_colors.h"

namespace orbalix {
namespace {

constexpr int UNDERLINE_CURSOR = 4;  // steady underline
constexpr int BLOCK_CURSOR = 2;      // steady block
// Backspaces are one byte each; beyond this many a counted move is shorter.
constexpr int MAX_BACKSPACES = 3;

// Bytes being put together without allocation; what would not fit is dropped, and the text
// marked as not whole, so that a sequence is never sent cut short.
template <std::size_t N>
class BoundedText {
public:
    void append(std::string_view text) {
        if (text.size() > N - length_) {
            whole_ = false;
            return;
        }
        for (const char ch : text) text_[length_++] = ch;
    }
    void append_number(const char* format, int number) {
        char digits[16];
        const int written = std::snprintf(digits, sizeof digits, format, number);
        if (written < 0 || static_cast<std::size_t>(written) >= sizeof digits) {
            whole_ = false;
            return;
        }
        append({digits, static_cast<std::size_t>(written)});
    }
    void append(const BoundedText& other) {
        append(other.view());
        whole_ = whole_ && other.whole_;
    }
    [[nodiscard]] std::string_view view() const { return {text_.data(), length_}; }
    [[nodiscard]] int length() const { return whole_ ? static_cast<int>(length_) : 1 << 20; }
    [[nodiscard]] bool whole() const { return whole_; }
    [[nodiscard]] bool empty() const { return length_ == 0; }

private:
    std::array<char, N> text_{};
    std::size_t length_ = 0;
    bool whole_ = true;
};

// One escape sequence being chosen.
using Sequence = BoundedText<16>;

Sequence literal(std::string_view text) {
    Sequence s;
    s.append(text);
    return s;
}

Sequence format_number(const char* format, int number) {
    Sequence s;
    s.append_number(format, number);
    return s;
}

// A relative move by count cells: one step needs no number.
Sequence relative(int count, const char* one, const char* many) {
    return count == 1 ? literal(one) : format_number(many, count);
}

Sequence absolute_move(int column, int row) {
    if (column == 1 && row == 1) return literal("\x1b[H");
    Sequence s = format_number("\x1b[%d", row);
    s.append_number(";%dH", column);
    return s;
}

Sequence joined(const Sequence& first, const Sequence& second) {
    Sequence s = first;
    s.append(second);
    return s;
}

Sequence repeated(char byte, int count) {
    Sequence s;
    for (int i = 0; i < count; ++i) s.append({&byte, 1});
    return s;
}

// The shortest move along the row from from_column (0: not known) to column; nothing when
// the cursor is there already.
Sequence along_row(int from_column, int column, bool backspace) {
    if (from_column == column) return {};
    Sequence best = format_number("\x1b[%dG", column);
    const auto consider = [&best](const Sequence& s) {
        if (s.whole() && s.length() < best.length()) best = s;
    };
    if (column == 1) consider(literal("\r"));
    if (from_column != 0 && column > from_column)
        consider(relative(column - from_column, "\x1b[C", "\x1b[%dC"));
    if (from_column != 0 && column < from_column) {
        consider(relative(from_column - column, "\x1b[D", "\x1b[%dD"));
        if (backspace && from_column - column <= MAX_BACKSPACES)
            consider(repeated('\b', from_column - column));
    }
    return best;
}

// The shortest move up or down the column from from_row to row, which differ. Line feeds
// keep the column (the terminal's output is raw, so none becomes a carriage return too) and
// never scroll, since each goes down to a row that is on the screen.
Sequence along_column(int from_row, int row) {
    if (row < from_row) return relative(from_row - row, "\x1b[A", "\x1b[%dA");
    const int down = row - from_row;
    const Sequence counted = relative(down, "\x1b[B", "\x1b[%dB");
    return down < counted.length() ? repeated('\n', down) : counted;
}

// The shortest of the moves that are safe from what is known of the cursor: an absolute
// one, or a move along the row joined to a move along the column.
Sequence best_move(int from_column, int from_row, int column, int row, bool backspace) {
    const Sequence absolute = absolute_move(column, row);
    if (from_row == 0) return absolute;
    Sequence relative_move = along_row(from_column, column, backspace);
    if (from_row != row) relative_move = joined(relative_move, along_column(from_row, row));
    return relative_move.length() < absolute.length() ? relative_move : absolute;
}

// The character set G0 must hold for a glyph: 1 the DEC line-drawing set, 0 ASCII. Only the
// line-drawing characters are written in that set: terminals disagree on what the rest of it
// holds (st and rxvt-unicode put arrows and blocks on capitals).
int wanted_set(const TerminalGlyph& glyph) {
    return glyph.line_drawing ? 1 : 0;
}

// Without colours, the backgrounds of headings, the highlighted row, bars and pop-ups (red,
// magenta and the other strong ones) show in reverse video; black, blue and grey, the
// backgrounds of the page and its text areas, stay normal.
bool reverse_video(int background) {
    return background != 0 && background != 1 && background != 7;
}

// Whether a part of the pen as known satisfies what is wanted of it.
bool satisfies(int known, int wanted) {
    return wanted < 0 || known == wanted;
}

}  // namespace

TerminalState::TerminalState(const TerminalCapabilities& caps)
    : colors_{caps.colors},
      backspace_{caps.backspace},
      repeat_{caps.repeat},
      background_color_erase_{caps.background_color_erase},
      erase_line_capable_{caps.erase_line && caps.background_color_erase} {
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

void TerminalState::set_window_columns(int columns) {
    window_exact_ = columns == SCREEN_COLUMNS;
    erase_line_ = erase_line_capable_ && window_exact_;
}

int TerminalState::move_cost(int column, int row) const {
    if (column == column_ && row == row_) return 0;
    return best_move(column_, row_, column, row, backspace_).length();
}

void TerminalState::move_to(std::string& out, int column, int row) {
    if (column == column_ && row == row_) return;
    const Sequence move = best_move(column_, row_, column, row, backspace_);
    out += move.view();
    column_ = column;
    row_ = row;
}

Pen TerminalState::pen_of(Cell cell) const {
    const bool blank = cell.character == ' ';
    const int colour = cell.attribute & 0x0F;
    const int background = (cell.attribute >> 4) & 7;
    Pen pen;
    pen.blink = blank ? 0 : cell.attribute >> 7;
    if (colors_ == ColorMode::MONOCHROME) {
        pen.background = reverse_video(background) ? 1 : 0;
        if (!blank) pen.bold = colour >> 3;
        return pen;
    }
    pen.background = background;
    if (blank) return pen;
    pen.foreground = colors_ == ColorMode::ANSI_8 ? colour & 7 : colour;
    if (colors_ == ColorMode::ANSI_8) pen.bold = colour >> 3;
    return pen;
}

bool TerminalState::writes_as_is(Cell cell) const {
    const Pen pen = pen_of(cell);
    if (!satisfies(blink_, pen.blink) || !satisfies(background_, pen.background) ||
        !satisfies(foreground_, pen.foreground) || !satisfies(bold_, pen.bold))
        return false;
    return line_drawing_ == wanted_set(glyphs_[cell.character]);
}

int TerminalState::glyph_length(Cell cell) const {
    return glyphs_[cell.character].length;
}

void TerminalState::write(std::string& out, Cell cell) {
    const TerminalGlyph& glyph = glyphs_[cell.character];
    set_pen(out, cell);
    set_line_drawing(out, wanted_set(glyph) != 0);
    out.append(glyph.bytes.data(), glyph.length);
    // Autowrap is off: a glyph in the last column leaves the cursor there, or on some
    // terminals in a pending state, so its column is treated as not known.
    if (column_ != 0) column_ = column_ < SCREEN_COLUMNS ? column_ + 1 : 0;
}

int TerminalState::repeat_cost(int count) const {
    if (!repeat_ || count < 1) return 0;
    return format_number("\x1b[%db", count).length();
}

void TerminalState::repeat(std::string& out, int count) {
    out += format_number("\x1b[%db", count).view();
    if (column_ != 0) column_ = column_ + count <= SCREEN_COLUMNS ? column_ + count : 0;
}

void TerminalState::erase(std::string& out, Cell blank, int count) {
    set_pen(out, blank);
    // Erase to the end of the row only in a window of exactly the screen's width: in a wider
    // one it paints the background on to the window's edge.
    if (erase_line_ && column_ != 0 && column_ + count - 1 == SCREEN_COLUMNS) {
        out += "\x1b[K";
        return;
    }
    out += format_number("\x1b[%dX", count).view();
}

std::optional<Cell> TerminalState::scroll(std::string& out, int top, int bottom, bool up) {
    std::optional<Cell> brought_in;
    if (colors_ == ColorMode::MONOCHROME) {
        if (background_ != 0) out += "\x1b[27m";
        background_ = 0;
        brought_in = Cell{' ', 0x00};
    } else if (background_color_erase_ && window_exact_ && background_ >= 0) {
        brought_in = Cell{' ', static_cast<std::uint8_t>(background_ << 4)};
    } else if (background_ != -1) {
        out += "\x1b[49m";
        background_ = -1;
    }
    Sequence region = format_number("\x1b[%d", top);
    region.append_number(";%dr", bottom);
    out += region.view();
    out += up ? "\x1b[S" : "\x1b[T";
    out += "\x1b[r";
    column_ = row_ = 1;  // setting the region homes the cursor
    return brought_in;
}

void TerminalState::place_cursor(std::string& out, const Screen& screen) {
    set_line_drawing(out, false);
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
    const Pen pen = pen_of(cell);
    BoundedText<64> params;
    const auto add = [&params](std::string_view value) {
        if (!params.empty()) params.append(";");
        params.append(value);
    };
    if (!satisfies(blink_, pen.blink)) add(pen.blink != 0 ? "5" : "25");
    blink_ = pen.blink;
    if (!satisfies(bold_, pen.bold)) {
        add(pen.bold != 0 ? "1" : "22");
        bold_ = pen.bold;
    }
    if (colors_ == ColorMode::MONOCHROME) {
        // background_ holds whether reverse video is on.
        if (!satisfies(background_, pen.background)) add(pen.background != 0 ? "7" : "27");
        background_ = pen.background;
    } else {
        if (!satisfies(foreground_, pen.foreground)) {
            const SgrColor sgr = sgr_color(colors_, false, pen.foreground);
            add({sgr.text.data(), sgr.length});
            foreground_ = pen.foreground;
        }
        if (!satisfies(background_, pen.background)) {
            const SgrColor sgr = sgr_color(colors_, true, pen.background);
            add({sgr.text.data(), sgr.length});
            background_ = pen.background;
        }
    }
    if (!params.whole()) {
        foreground_ = background_ = blink_ = bold_ = -1;  // nothing was sent
        return;
    }
    if (params.empty()) return;
    out += "\x1b[";
    out += params.view();
    out += 'm';
}

void TerminalState::set_line_drawing(std::string& out, bool on) {
    if (line_drawing_ == static_cast<int>(on)) return;
    out += on ? "\x1b(0" : "\x1b(B";
    line_drawing_ = on;
}

}  // namespace orbalix
