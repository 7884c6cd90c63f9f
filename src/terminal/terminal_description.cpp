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

// A string capability of the description read by setupterm, empty when it has none.
std::string string_capability(const char* name) {
    const char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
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
    hints.terminfo_cup = !string_capability("cup").empty();
    hints.terminfo_u8 = tigetnum("U8");
    hints.terminfo_smcup = !string_capability("smcup").empty();
    hints.terminfo_rep = string_capability("rep");
    hints.terminfo_csr = string_capability("csr");
    hints.terminfo_indn = string_capability("indn");
    hints.terminfo_rin = string_capability("rin");
    hints.terminfo_el = string_capability("el");
    hints.terminfo_cub1 = string_capability("cub1");
    hints.terminfo_smkx = string_capability("smkx");
    hints.terminfo_rmkx = string_capability("rmkx");
    hints.terminfo_kf1 = string_capability("kf1");
    hints.terminfo_kdch1 = string_capability("kdch1");
    hints.terminfo_ka1 = string_capability("ka1");
    del_curterm(cur_term);
}

}  // namespace

TerminalHints read_terminal_hints() {
    TerminalHints hints;
    hints.colorterm = environment("COLORTERM");
    hints.term = environment("TERM");
    hints.locale = locale_from_environment();
    hints.no_color = !environment("NO_COLOR").empty();
    hints.multiplexed = !environment("TMUX").empty() || !environment("STY").empty();
    read_terminfo(hints);
    return hints;
}

}  // namespace orbalix
