#pragma once

#include <string>

namespace orbalix {

// A terminal's size in character cells.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
};

// The size of the terminal behind fd; 0 x 0 when it does not say.
[[nodiscard]] TerminalSize read_terminal_size(int fd);

// Whether the 80 x 25 screen fits; a terminal that does not tell its size is taken to fit.
[[nodiscard]] bool screen_fits(TerminalSize size);

// Replaces out with the bytes that clear the terminal and show, wrapped to its width, the
// notice that it is too small. out should have capacity reserved: nothing is allocated.
void compose_size_notice(TerminalSize size, std::string& out);

}  // namespace orbalix
