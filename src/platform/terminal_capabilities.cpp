#include "platform/terminal_capabilities.h"

#include <unistd.h>

#include <cstdlib>
#include <string>

// The terminal description is read through terminfo only; its header defines a macro for
// every capability name, so it stays in this file.
#include <term.h>

namespace orbalix {
namespace {

constexpr int DIRECT_COLORS = 1 << 24;

bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

char lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
}

// Case-insensitive test for "UTF-8" or "utf8" anywhere in a locale name.
bool names_utf8(std::string_view locale) {
    for (std::size_t i = 0; i + 4 <= locale.size(); ++i) {
        if (lower(locale[i]) != 'u' || lower(locale[i + 1]) != 't' || lower(locale[i + 2]) != 'f')
            continue;
        std::string_view rest = locale.substr(i + 3);
        if (rest.front() == '-') rest.remove_prefix(1);
        if (!rest.empty() && rest.front() == '8') return true;
    }
    return false;
}

ColorMode colors_from_hints(const TerminalHints& hints) {
    if (hints.no_color) return ColorMode::MONOCHROME;
    if (hints.colorterm == "truecolor" || hints.colorterm == "24bit") return ColorMode::TRUECOLOR;
    if (hints.terminfo_found) {
        if (hints.terminfo_rgb || hints.terminfo_colors >= DIRECT_COLORS)
            return ColorMode::TRUECOLOR;
        if (hints.terminfo_colors >= 256) return ColorMode::XTERM_256;
        if (hints.terminfo_colors >= 16) return ColorMode::ANSI_16;
        if (hints.terminfo_colors >= 8) return ColorMode::ANSI_8;
        return ColorMode::MONOCHROME;
    }
    // No description: the name is all there is.
    if (contains(hints.term, "direct")) return ColorMode::TRUECOLOR;
    if (contains(hints.term, "256color")) return ColorMode::XTERM_256;
    if (hints.term == "linux") return ColorMode::ANSI_8;
    return ColorMode::ANSI_16;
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

// TERM as it may be shown in a message: anything but printable ASCII becomes '?', so that
// the variable cannot send control sequences to the user's terminal.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char ch : text.substr(0, 64)) shown += ch >= 0x20 && ch < 0x7F ? ch : '?';
    return shown;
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

TerminalCapabilities capabilities_from_hints(const TerminalHints& hints) {
    TerminalCapabilities caps;
    caps.colors = colors_from_hints(hints);
    caps.utf8 = names_utf8(hints.locale);
    caps.background_color_erase = hints.terminfo_found && hints.terminfo_bce;
    return caps;
}

std::string terminal_refusal(const TerminalHints& hints) {
    if (hints.term.empty())
        return "orbalix: TERM is not set, so the kind of terminal is not known; set it to the "
               "terminal's name, such as TERM=xterm-256color\n";
    if (hints.term == "dumb" || (hints.terminfo_found && !hints.terminfo_cup))
        return "orbalix: the terminal \"" + printable(hints.term) +
               "\" cannot move its cursor, and ORBALIX needs a full screen; start it in a "
               "terminal such as xterm, or set TERM to the terminal's name\n";
    return {};
}

TerminalHints read_terminal_hints() {
    TerminalHints hints;
    hints.colorterm = environment("COLORTERM");
    hints.term = environment("TERM");
    hints.locale = locale_from_environment();
    hints.no_color = !environment("NO_COLOR").empty();
    read_terminfo(hints);
    return hints;
}

TerminalCapabilities detect_terminal_capabilities() {
    return capabilities_from_hints(read_terminal_hints());
}

}  // namespace orbalix
