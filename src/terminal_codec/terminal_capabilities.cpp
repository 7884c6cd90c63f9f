#include "terminal_codec/terminal_capabilities.h"

#include <string>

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

// TERM as it may be shown in a message: anything but printable ASCII becomes '?', so that
// the variable cannot send control sequences to the user's terminal.
std::string printable(std::string_view text) {
    std::string shown;
    for (const char ch : text.substr(0, 64)) shown += ch >= 0x20 && ch < 0x7F ? ch : '?';
    return shown;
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

}  // namespace orbalix
