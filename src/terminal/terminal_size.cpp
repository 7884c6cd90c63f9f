#include "terminal/terminal_size.h"

#include <sys/ioctl.h>

#include <cstdio>
#include <string_view>

#include "console/screen.h"

namespace orbalix {
namespace {

// Joins the parts of a size ("80 x 25") so that a line is never broken inside it; it is
// written as a blank.
constexpr char KEEP_TOGETHER = '\x1f';

void append_number(std::string& out, const char* format, int a, int b) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, format, a, b);
    if (n > 0) out.append(text, static_cast<std::size_t>(n));
}

// Breaks the text into lines of at most width characters, at blanks where it can.
void append_wrapped(std::string& out, std::string_view text, int width, int rows) {
    const auto limit = static_cast<std::size_t>(width);
    int row = 1;
    while (!text.empty() && row <= rows) {
        std::size_t take = text.size();
        if (take > limit) {
            const std::size_t blank = text.rfind(' ', limit);
            take = blank == std::string_view::npos || blank == 0 ? limit : blank;
        }
        append_number(out, "\x1b[%d;%dH", row++, 1);
        for (const char c : text.substr(0, take)) out.push_back(c == KEEP_TOGETHER ? ' ' : c);
        text.remove_prefix(take);
        while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    }
}

}  // namespace

TerminalSize read_terminal_size(int fd) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
}

bool screen_fits(TerminalSize size) {
    if (size.columns == 0 && size.rows == 0) return true;
    return size.columns >= SCREEN_COLUMNS && size.rows >= SCREEN_ROWS;
}

void compose_size_notice(TerminalSize size, std::string& out) {
    out.clear();
    out.append("\x1b[0m\x1b[?25l\x1b[2J");
    char notice[128];
    const int n = std::snprintf(notice, sizeof notice,
                                "ORBALIX needs a terminal of at least %d\x1fx\x1f%d; this one is "
                                "%d\x1fx\x1f%d.",
                                SCREEN_COLUMNS, SCREEN_ROWS, size.columns, size.rows);
    if (n <= 0 || size.columns <= 0 || size.rows <= 0) return;
    append_wrapped(out, {notice, static_cast<std::size_t>(n)}, size.columns, size.rows);
}

}  // namespace orbalix
