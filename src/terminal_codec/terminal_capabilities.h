#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orbalix {

// How many colours the terminal can show, and how they are asked for.
// MONOCHROME sends no colours at all: attributes become normal, reverse and bold video.
enum class ColorMode { TRUECOLOR, XTERM_256, ANSI_16, ANSI_8, MONOCHROME };

// A short control string of the terminal's own, such as its keypad-transmit switch, held
// without allocation.
struct ControlString {
    static constexpr std::size_t CAPACITY = 32;
    std::array<char, CAPACITY> bytes{};
    std::uint8_t length = 0;

    [[nodiscard]] std::string_view view() const { return {bytes.data(), length}; }
};

// The string as a ControlString; empty when it is longer than CAPACITY or holds a byte that is
// neither ESC nor printable ASCII, since it is sent to the terminal as it is.
[[nodiscard]] ControlString control_string(std::string_view text);

// What the keys that terminals send differently stand for on this terminal.
struct KeyDialect {
    // A bare CSI P is Delete (as st sends it outside keypad-transmit mode), not F1.
    bool csi_p_is_delete = false;
    // The keypad's SS3 keys 0..9 and '.' (ESC O p..y, ESC O n) stand for what those keys do
    // with Num Lock off (the arrows, Home, End, PgUp, PgDn, Ins, Del), not for digits: st and
    // rxvt send them for their keypad's keys in keypad-transmit mode, and digits as themselves.
    bool keypad_moves = false;
};

// What the renderer and the key decoder may rely on in the terminal they work with.
struct TerminalCapabilities {
    ColorMode colors = ColorMode::ANSI_16;
    bool utf8 = true;  // glyphs as UTF-8, else the line-drawing set and ASCII
    bool background_color_erase = false;  // terminfo bce: erases paint the background
    bool repeat = false;          // REP (CSI n b) repeats the last glyph
    bool scroll_region = false;   // a scroll region (CSI t;b r) scrolled by SU/SD (CSI n S/T)
    bool erase_line = false;      // EL (CSI K) erases to the end of the row
    bool backspace = false;       // BS moves the cursor one cell left
    bool alternate_screen = true;  // the terminal keeps the user's screen apart while we run
    ControlString keypad_on{};       // smkx: the keypad and cursor keys send their application form
    ControlString keypad_off{};      // rmkx
    KeyDialect keys{};
};

// What the environment and the terminal description say about the terminal. The terminfo
// strings are as the description holds them (parameters in terminfo's % language), empty when
// it has none.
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
    bool multiplexed = false;     // TMUX or STY is set: the program runs inside tmux or screen
    int terminfo_u8 = -1;         // its "U8": above 0, the terminal takes UTF-8 whatever the locale
    bool terminfo_smcup = false;  // it has "smcup": an alternate screen
    std::string terminfo_rep{};     // "rep"
    std::string terminfo_csr{};     // "csr"
    std::string terminfo_indn{};    // "indn"
    std::string terminfo_rin{};     // "rin"
    std::string terminfo_el{};      // "el"
    std::string terminfo_cub1{};    // "cub1"
    std::string terminfo_smkx{};    // "smkx"
    std::string terminfo_rmkx{};    // "rmkx"
    std::string terminfo_kf1{};     // "kf1": what F1 sends in keypad-transmit mode
    std::string terminfo_kdch1{};   // "kdch1": what Delete sends in keypad-transmit mode
    std::string terminfo_ka1{};     // "ka1": what the keypad's upper left key (7, Home) sends
};

// The capabilities the hints imply. Colours: monochrome for NO_COLOR, then COLORTERM
// truecolor/24bit (not under a TERM of screen, which misreads 24-bit colours, unless its
// description says it takes them), then the terminal description (fewer than 8 colours:
// monochrome), then the name in TERM (a name without a description is taken for an xterm with
// the basic colours). UTF-8 when the locale names that encoding or the description has U8.
// REP, the scroll region, EL and BS only where the description offers them in the form the
// renderer sends (REP not inside tmux or screen, which repeat no UTF-8 glyph whatever TERM
// says); keypad-transmit mode as the description switches it; a bare CSI P is Delete
// where the description's F1 or Delete says so, and the keypad's SS3 keys are its Num Lock
// off keys where the description's keypad sends Home from its upper left key, and in rxvt.
[[nodiscard]] TerminalCapabilities capabilities_from_hints(const TerminalHints& hints);

// Why the program cannot draw on this terminal, as a line for standard error ending in a
// line feed; empty when it can. TERM unset or empty, "dumb", and a description without
// cursor addressing are refused; a name without a description is not.
[[nodiscard]] std::string terminal_refusal(const TerminalHints& hints);

}  // namespace orbalix
