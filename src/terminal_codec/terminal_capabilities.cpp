#include "terminal_codec/terminal_capabilities.h"

#include <string>

namespace orbalix {
namespace {

constexpr int DIRECT_COLORS = 1 << 24;

// The forms in which the renderer sends what these descriptions' strings offer; a description
// that spells one differently is taken not to offer it.
constexpr std::string_view REP_FORM = "%p1%c\x1b[%p2%{1}%-%db";
constexpr std::string_view CSR_FORM = "\x1b[%i%p1%d;%p2%dr";
constexpr std::string_view INDN_FORM = "\x1b[%p1%dS";
constexpr std::string_view RIN_FORM = "\x1b[%p1%dT";
constexpr std::string_view EL_FORM = "\x1b[K";
constexpr std::string_view CUB1_FORM = "\b";
constexpr std::string_view CSI_P = "\x1b[P";
constexpr std::string_view CSI_HOME = "\x1b[1~";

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

bool described_direct_colour(const TerminalHints& hints) {
    return hints.terminfo_found && (hints.terminfo_rgb || hints.terminfo_colors >= DIRECT_COLORS);
}

// COLORTERM is passed through by GNU screen from the terminal around it, while screen itself
// misreads 24-bit colours as attributes: under screen only its own description is believed.
bool colorterm_believed(const TerminalHints& hints) {
    if (hints.colorterm != "truecolor" && hints.colorterm != "24bit") return false;
    return !hints.term.starts_with("screen") || described_direct_colour(hints);
}

ColorMode colors_from_hints(const TerminalHints& hints) {
    if (hints.no_color) return ColorMode::MONOCHROME;
    if (colorterm_believed(hints)) return ColorMode::TRUECOLOR;
    if (hints.terminfo_found) {
        if (described_direct_colour(hints)) return ColorMode::TRUECOLOR;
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

// Terminals disagree on a bare CSI P: F1 under the kitty keyboard protocol and in some
// descriptions, Delete in st outside keypad-transmit mode. It is Delete where the description
// says so, or names another F1.
KeyDialect key_dialect(const TerminalHints& hints) {
    KeyDialect dialect;
    dialect.csi_p_is_delete =
        hints.terminfo_found && (hints.terminfo_kdch1 == CSI_P ||
                                 (!hints.terminfo_kf1.empty() && hints.terminfo_kf1 != CSI_P));
    // A keypad whose upper left key sends Home in keypad-transmit mode (st's) sends what its
    // keys do with Num Lock off; its SS3 keys are then its arrows, not digits. rxvt's keypad
    // does the same, though its description names the keys as xterm's does (whose keypad sends
    // no SS3 digit unless told to): there the name says it.
    dialect.keypad_moves = hints.terminfo_found && (hints.terminfo_ka1 == CSI_HOME ||
                                                    hints.term.starts_with("rxvt"));
    return dialect;
}

bool is_control_string_byte(char ch) {
    return ch == '\x1b' || (ch >= 0x20 && ch < 0x7F);
}

}  // namespace

ControlString control_string(std::string_view text) {
    ControlString s;
    if (text.size() > ControlString::CAPACITY) return s;
    for (const char ch : text)
        if (!is_control_string_byte(ch)) return s;
    for (std::size_t i = 0; i < text.size(); ++i) s.bytes[i] = text[i];
    s.length = static_cast<std::uint8_t>(text.size());
    return s;
}

TerminalCapabilities capabilities_from_hints(const TerminalHints& hints) {
    TerminalCapabilities caps;
    caps.colors = colors_from_hints(hints);
    caps.utf8 = names_utf8(hints.locale) || (hints.terminfo_found && hints.terminfo_u8 > 0);
    if (!hints.terminfo_found) return caps;
    caps.background_color_erase = hints.terminfo_bce;
    caps.repeat = hints.terminfo_rep == REP_FORM && !hints.multiplexed;
    caps.scroll_region = hints.terminfo_csr == CSR_FORM && hints.terminfo_indn == INDN_FORM &&
                         hints.terminfo_rin == RIN_FORM;
    caps.erase_line = hints.terminfo_el == EL_FORM;
    caps.backspace = hints.terminfo_cub1 == CUB1_FORM;
    caps.alternate_screen = hints.terminfo_smcup;
    caps.keypad_on = control_string(hints.terminfo_smkx);
    caps.keypad_off = control_string(hints.terminfo_rmkx);
    caps.keys = key_dialect(hints);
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
