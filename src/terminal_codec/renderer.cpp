#include "terminal_codec/renderer.h"

#include <algorithm>

namespace orbalix {
namespace {

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";
// A frame this short reaches the terminal in one piece (a pty's buffer or one ssh packet
// carries it whole), which terminals parse whole before they paint, so it cannot be seen
// half drawn; the brackets would only make it longer.
constexpr std::size_t UNBRACKETED_FRAME_BYTES = 1024;
// Unchanged cells are written again instead of a move only over short gaps.
constexpr int MAX_REWRITTEN_GAP = 8;
// An erase of a blank run inside a row costs a count and a move past it afterwards.
constexpr int MIN_ERASED_RUN = 12;
// An erase that reaches the end of the row needs no move past it, only its four bytes (EL:
// three).
constexpr int MIN_ERASED_TAIL = 5;
constexpr int MIN_ERASED_LINE = 4;
// A scroll takes about 15 bytes and its trial a second painting: it is tried only when it
// brings at least this many more glyphs where the screen wants them. Blanks are not counted:
// a run of them costs a few bytes however long it is.
constexpr int MIN_SCROLL_GAIN = 16;
// A cell that no visible part equals: what the terminal shows there is not known.
constexpr Cell UNKNOWN_CELL{0x00, 0xFF};

std::size_t index_of(int column, int row) {
    return static_cast<std::size_t>(row - 1) * SCREEN_COLUMNS +
           static_cast<std::size_t>(column - 1);
}

std::string leave_bytes(const TerminalCapabilities& caps) {
    std::string bytes = "\x1b[r\x1b[0m\x1b(B";
    // Without an alternate screen the last frame stays on view: it is cleared, after the
    // reset, so that the blanks and the cursor keep the terminal's own colours.
    if (!caps.alternate_screen) bytes += "\x1b[H\x1b[2J";
    bytes += "\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
    return bytes;
}

}  // namespace

Renderer::Renderer(const TerminalCapabilities& caps)
    : background_color_erase_{caps.background_color_erase},
      scroll_region_{caps.scroll_region},
      leave_{leave_bytes(caps)},
      terminal_{caps} {
    if (scroll_region_) trial_.reserve(MAX_FRAME_BYTES);
}

void Renderer::invalidate() {
    shown_valid_ = false;
}

void Renderer::set_window_columns(int columns) {
    terminal_.set_window_columns(columns);
}

std::string_view Renderer::enter_sequence() {
    return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
}

bool Renderer::opens_update(std::string_view frame) {
    return frame.starts_with(SYNC_BEGIN);
}

std::string_view Renderer::update_end_sequence() {
    return SYNC_END;
}

void Renderer::render(const Screen& screen, std::string& out) {
    out.clear();
    out += SYNC_BEGIN;
    if (!shown_valid_) {
        terminal_.forget();
        terminal_.clear(out);
        shown_.fill(UNKNOWN_CELL);
        paint(screen, out);
    } else if (const std::optional<Band> band = scroll_band(screen)) {
        paint_shortest(screen, *band, out);
    } else {
        paint(screen, out);
    }
    shown_valid_ = true;

    if (out.size() == SYNC_BEGIN.size()) {
        out.clear();
    } else if (out.size() - SYNC_BEGIN.size() <= UNBRACKETED_FRAME_BYTES) {
        out.erase(0, SYNC_BEGIN.size());
    } else {
        out += SYNC_END;
    }
}

void Renderer::paint(const Screen& screen, std::string& out) {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell target = visible_part(screen.at(column, row));
            if (shown_[index_of(column, row)] == target) continue;
            approach(out, column, row);
            if (background_color_erase_ && target.character == ' ') {
                const int run = blank_run(screen, column, row, target);
                const bool to_row_end = column + run - 1 == SCREEN_COLUMNS;
                const int min_tail = terminal_.erases_whole_tail() ? MIN_ERASED_LINE
                                                                   : MIN_ERASED_TAIL;
                // Inside a row a blank repeated (REP) needs no move past it afterwards, as an
                // erase does: the erase is kept for terminals that cannot repeat.
                const bool erase_inside = run >= MIN_ERASED_RUN && terminal_.repeat_cost(1) == 0;
                if ((to_row_end && run >= min_tail) || erase_inside) {
                    terminal_.erase(out, target, run);
                    for (int k = 0; k < run; ++k) shown_[index_of(column + k, row)] = target;
                    column += run - 1;
                    continue;
                }
            }
            column = write_run(screen, column, row, target, out);
        }
    }
    terminal_.place_cursor(out, screen);
}

int Renderer::write_run(const Screen& screen, int column, int row, Cell target,
                        std::string& out) {
    terminal_.write(out, target);
    shown_[index_of(column, row)] = target;
    if (terminal_.repeat_cost(1) == 0) return column;
    // The run of the same look goes on to its last cell that needs changing.
    int last = column;
    for (int c = column + 1; c <= SCREEN_COLUMNS; ++c) {
        if (visible_part(screen.at(c, row)) != target) break;
        if (shown_[index_of(c, row)] != target) last = c;
    }
    const int count = last - column;
    const int cost = terminal_.repeat_cost(count);
    if (cost == 0 || cost >= count * terminal_.glyph_length(target)) return column;
    terminal_.repeat(out, count);
    for (int c = column + 1; c <= last; ++c) shown_[index_of(c, row)] = target;
    return last;
}

void Renderer::paint_shortest(const Screen& screen, Band band, std::string& out) {
    const TerminalState start_terminal = terminal_;
    const Cells start_shown = shown_;
    const std::size_t start = out.size();
    paint(screen, out);
    const TerminalState plain_terminal = terminal_;
    const Cells plain_shown = shown_;

    terminal_ = start_terminal;
    shown_ = start_shown;
    trial_.assign(out, 0, start);
    scroll(trial_, band);
    paint(screen, trial_);
    if (trial_.size() < out.size()) {
        out.assign(trial_);
        return;
    }
    terminal_ = plain_terminal;
    shown_ = plain_shown;
}

std::optional<Renderer::Band> Renderer::scroll_band(const Screen& screen) const {
    if (!scroll_region_) return std::nullopt;
    // For each row, how many of its glyphs the terminal shows as wanted: as it is, with the
    // row below moved up into it, and with the row above moved down into it.
    std::array<int, SCREEN_ROWS + 2> same{};
    std::array<int, SCREEN_ROWS + 2> from_below{};
    std::array<int, SCREEN_ROWS + 2> from_above{};
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell target = visible_part(screen.at(column, row));
            if (target.character == ' ') continue;
            const auto r = static_cast<std::size_t>(row);
            same[r] += shown_[index_of(column, row)] == target;
            if (row < SCREEN_ROWS) from_below[r] += shown_[index_of(column, row + 1)] == target;
            if (row > 1) from_above[r] += shown_[index_of(column, row - 1)] == target;
        }
    }
    std::optional<Band> best;
    int best_gain = MIN_SCROLL_GAIN - 1;
    for (int top = 1; top < SCREEN_ROWS; ++top) {
        // Up: rows top..bottom-1 take the rows below them, bottom comes in blank.
        int up_gain = 0;
        // Down: rows top+1..bottom take the rows above them, top comes in blank.
        int down_gain = -same[static_cast<std::size_t>(top)];
        for (int bottom = top + 1; bottom <= SCREEN_ROWS; ++bottom) {
            const auto above = static_cast<std::size_t>(bottom - 1);
            const auto b = static_cast<std::size_t>(bottom);
            up_gain += from_below[above] - same[above];
            down_gain += from_above[b] - same[b];
            if (up_gain - same[b] > best_gain) {
                best_gain = up_gain - same[b];
                best = Band{top, bottom, true};
            }
            if (down_gain > best_gain) {
                best_gain = down_gain;
                best = Band{top, bottom, false};
            }
        }
    }
    return best;
}

void Renderer::scroll(std::string& out, Band band) {
    const std::optional<Cell> brought_in = terminal_.scroll(out, band.top, band.bottom, band.up);
    const Cell blank = brought_in.value_or(UNKNOWN_CELL);
    const auto row_at = [this](int row) {
        return shown_.begin() + static_cast<std::ptrdiff_t>(index_of(1, row));
    };
    if (band.up) {
        std::copy(row_at(band.top + 1), row_at(band.bottom + 1), row_at(band.top));
        std::fill(row_at(band.bottom), row_at(band.bottom + 1), blank);
    } else {
        std::copy_backward(row_at(band.top), row_at(band.bottom), row_at(band.bottom + 1));
        std::fill(row_at(band.top), row_at(band.top + 1), blank);
    }
}

void Renderer::approach(std::string& out, int column, int row) {
    const int from = terminal_.cursor_column();
    const int gap = column - from;
    if (terminal_.cursor_row() == row && from != 0 && gap > 0 && gap <= MAX_REWRITTEN_GAP) {
        int cost = 0;
        for (int c = from; c < column && cost >= 0; ++c) {
            const Cell cell = shown_[index_of(c, row)];
            cost = terminal_.writes_as_is(cell) ? cost + terminal_.glyph_length(cell) : -1;
        }
        if (cost >= 0 && cost <= terminal_.move_cost(column, row)) {
            for (int c = from; c < column; ++c) terminal_.write(out, shown_[index_of(c, row)]);
            return;
        }
    }
    terminal_.move_to(out, column, row);
}

int Renderer::blank_run(const Screen& screen, int column, int row, Cell blank) const {
    int run = 0;
    while (column + run <= SCREEN_COLUMNS && visible_part(screen.at(column + run, row)) == blank)
        ++run;
    return run;
}

}  // namespace orbalix
