#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// How many colours the terminal can show, and how they are asked for.
// MONOCHROME sends no colours at all: attributes become normal, reverse and bold video.
enum class ColorMode { TRUECOLOR, XTERM_256, ANSI_16, ANSI_8, MONOCHROME };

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
    bool terminfo_cup = false;    // its "cup" string: the cursor can be moved anywhere
    bool no_color = false;        // NO_COLOR is set and not empty
};

// The capabilities the hints imply: monochrome for NO_COLOR, then COLORTERM truecolor/24bit,
// then the terminal description (fewer than 8 colours: monochrome), then the name in TERM (a
// name without a description is taken for an xterm with the basic colours); UTF-8 when the
// locale names that encoding.
[[nodiscard]] TerminalCapabilities capabilities_from_hints(const TerminalHints& hints);

// Why the program cannot draw on this terminal, as a line for standard error ending in a
// line feed; empty when it can. TERM unset or empty, "dumb", and a description without
// cursor addressing are refused; a name without a description is not.
[[nodiscard]] std::string terminal_refusal(const TerminalHints& hints);

}  // namespace orbalix
