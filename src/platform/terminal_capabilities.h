#pragma once

#include <string_view>

namespace orbalix {

// How many colours the terminal can show, and how they are asked for.
enum class ColorMode { TRUECOLOR, XTERM_256, ANSI_16, ANSI_8 };

// What the renderer may rely on in the terminal it draws on.
struct TerminalCapabilities {
    ColorMode colors = ColorMode::ANSI_16;
    bool utf8 = true;  // locale is UTF-8: glyphs as UTF-8, else line-drawing/ASCII fallback
    bool background_color_erase = false;  // terminfo bce: erases paint the background
};

// What the environment and the terminal description say about the terminal.
struct TerminalHints {
    std::string_view colorterm;   // COLORTERM, empty when unset
    std::string_view term;        // TERM, empty when unset
    std::string_view locale;      // the first of LC_ALL, LC_CTYPE, LANG that is set and not empty
    bool terminfo_found = false;  // the terminal description of TERM was found
    int terminfo_colors = -1;     // its "colors", -1 when it has none
    bool terminfo_rgb = false;    // its "RGB" flag: colours are given as red, green, blue
    bool terminfo_bce = false;    // its "bce" flag
};

// The capabilities the hints imply: COLORTERM truecolor/24bit first, then the terminal
// description, then the name in TERM; UTF-8 when the locale names that encoding.
[[nodiscard]] TerminalCapabilities capabilities_from_hints(const TerminalHints& hints);

// Reads COLORTERM, TERM (terminfo hints) and the locale (LC_ALL / LC_CTYPE / LANG) once at start.
[[nodiscard]] TerminalCapabilities detect_terminal_capabilities();

}  // namespace orbalix
