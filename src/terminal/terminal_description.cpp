#include "terminal/terminal_description.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

// The terminal description is read through terminfo only; its header defines a macro for
// every capability name, so it stays in this file.
#include <term.h>

namespace orbalix {
namespace {

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string_view environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string_view{value} : std::string_view{};
}

std::string_view locale_from_environment() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string_view value = environment(name);
        if (!value.empty()) return value;
    }
    return {};
}

// Reads the hints of TERM's terminal description, when there is one. A name with a
// slash is refused: it would name a file instead of a terminal.
void read_terminfo(TerminalHints& hints) {
    if (hints.term.empty() || contains(hints.term, "/")) return;
    const std::string name{hints.term};
    int status = 0;
    // status 1: the description was found and read.
    if (setupterm(name.c_str(), STDOUT_FILENO, &status) != 0 || status != 1) return;
    hints.terminfo_found = true;
    hints.terminfo_colors = tigetnum("colors");
    hints.terminfo_rgb = tigetflag("RGB") > 0;
    hints.terminfo_bce = tigetflag("bce") > 0;
    const char* cup = tigetstr("cup");
    hints.terminfo_cup = cup != nullptr && cup != reinterpret_cast<char*>(-1);
    del_curterm(cur_term);
}

}  // namespace

TerminalHints read_terminal_hints() {
    TerminalHints hints;
    hints.colorterm = environment("COLORTERM");
    hints.term = environment("TERM");
    hints.locale = locale_from_environment();
    hints.no_color = !environment("NO_COLOR").empty();
    read_terminfo(hints);
    return hints;
}

}  // namespace orbalix
