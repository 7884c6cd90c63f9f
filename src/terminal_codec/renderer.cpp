#include "terminal_codec/renderer.h"

namespace orbalix {
namespace {

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";
// A frame this short reaches the terminal in one read, which terminals parse whole before
// they paint, so it cannot be seen half drawn; the brackets would only double its size.
constexpr std::size_t UNBRACKETED_FRAME_BYTES = 48;
// Unchanged cells are written again instead of a move only over short gaps.
constexpr int MAX_REWRITTEN_GAP = 8;
// An erase of a blank run inside a row costs a count and a move past it afterwards.
constexpr int MIN_ERASED_RUN = 12;
// An erase that reaches the end of the row needs no move past it, only its four bytes.
constexpr int MIN_ERASED_TAIL = 5;

std::size_t index_of(int column, int row) {
    return static_cast<std::size_t>(row - 1) * SCREEN_COLUMNS +
           static_cast<std::size_t>(column - 1);
}

}  // namespace

Renderer::Renderer(const TerminalCapabilities& caps)
    : background_color_erase_{caps.background_color_erase}, terminal_{caps} {}

void Renderer::invalidate() {
    shown_valid_ = false;
}

std::string_view Renderer::enter_sequence() {
    return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
}

std::string_view Renderer::leave_sequence() {
    return "\x1b[0m\x1b(B\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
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
    }
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell target = visible_part(screen.at(column, row));
            Cell& shown = shown_[index_of(column, row)];
            if (shown_valid_ && shown == target) continue;
            approach(out, column, row);
            if (background_color_erase_ && target.character == ' ') {
                const int run = blank_run(screen, column, row, target);
                const bool to_row_end = column + run - 1 == SCREEN_COLUMNS;
                if ((to_row_end && run >= MIN_ERASED_TAIL) || run >= MIN_ERASED_RUN) {
                    terminal_.erase(out, target, run);
                    for (int k = 0; k < run; ++k) shown_[index_of(column + k, row)] = target;
                    column += run - 1;
                    continue;
                }
            }
            terminal_.write(out, target);
            shown = target;
        }
    }
    shown_valid_ = true;
    terminal_.place_cursor(out, screen);

    if (out.size() == SYNC_BEGIN.size()) {
        out.clear();
    } else if (out.size() - SYNC_BEGIN.size() <= UNBRACKETED_FRAME_BYTES) {
        out.erase(0, SYNC_BEGIN.size());
    } else {
        out += SYNC_END;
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
