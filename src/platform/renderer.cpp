/*
 * Builds a full repaint as escape sequences when the screen differs from the last one rendered or
 * after invalidate. The caller must send the output, because shown_ is updated as if the terminal
 * had received it.
 */
#include "platform/renderer.h"

#include <cstdio>

#include "console/cp437.h"

namespace orbalix {

Renderer::Renderer(const TerminalCapabilities&) {}

void Renderer::invalidate() { valid_ = false; }

std::string_view Renderer::enter_sequence() { return "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[2J"; }

std::string_view Renderer::leave_sequence() {
    return "\x1b[0m\x1b[0 q\x1b[?25h\x1b[?7h\x1b[?1049l";
}

void Renderer::render(const Screen& screen, std::string& out) {
    out.clear();
    if (valid_ && screen == shown_) return;
    // Attributes number blue 1 and red 4, ANSI the reverse: 0x1E gives foreground 90 + 3 = 93 and
    // background 40 + 4 = 44.
    static constexpr int ANSI[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    // Opens a synchronized update, so that a supporting terminal shows the frame whole.
    out += "\x1b[?2026h";
    char buf[48];
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::snprintf(buf, sizeof buf, "\x1b[%d;1H", row);
        out += buf;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell& c = screen.at(column, row);
            const int fg = c.attribute & 0x0F;
            std::snprintf(buf, sizeof buf, "\x1b[0;%d;%dm", (fg & 8 ? 90 : 30) + ANSI[fg & 7],
                          40 + ANSI[(c.attribute >> 4) & 7]);
            out += buf;
            out += cp437_to_utf8(c.character);
        }
    }
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH\x1b[?25%c", screen.cursor_row,
                  screen.cursor_column, cursor_hidden(screen.cursor_shape) ? 'l' : 'h');
    out += buf;
    out += "\x1b[?2026l";
    shown_ = screen;
    valid_ = true;
}

}  // namespace orbalix
