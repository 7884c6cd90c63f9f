/*
 * Checks how hints about a terminal become the capabilities the renderer draws with, and which
 * terminals are refused outright. The tests before the last fill in TerminalHints by hand, so
 * their results depend on the rules alone. The last one sets the environment and lets
 * read_terminal_hints find the installed descriptions, so it needs those terminfo entries on the
 * machine.
 */
#include "terminal_codec/terminal_capabilities.h"
#include "terminal/terminal_description.h"
#include "terminal_codec/renderer.h"
#include "support/terminal_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace orbalix {
namespace {

TEST(TerminalCapabilities, ColoursComeFromColortermThenTerminfoThenTheName) {
    struct Row {
        // The values stand in this order: COLORTERM, TERM, the locale, whether a description was
        // found, its number of colours (-1 for none), its RGB flag, its background colour erase
        // flag, then cursor addressing and NO_COLOR where a row gives them.
        TerminalHints hints;
        ColorMode colors;
    };
    // COLORTERM counts when it is truecolor or 24bit, even against a description of 8 colours;
    // "yes" is passed over and the 256 of the description decides. A count of 256, 16 or 8 gives
    // the mode of that size, while 2 or -1 gives monochrome. Without a description, an empty or
    // unfamiliar name such as kitty-new gets 16 colours.
    const Row ROWS[] = {
        {{"truecolor", "xterm", "", true, 8, false, false}, ColorMode::TRUECOLOR},
        {{"24bit", "", "", false, -1, false, false}, ColorMode::TRUECOLOR},
        {{"yes", "xterm-256color", "", true, 256, false, true}, ColorMode::XTERM_256},
        {{"", "xterm-direct", "", true, 16777216, true, false}, ColorMode::TRUECOLOR},
        {{"", "tmux-256color", "", true, 256, false, false}, ColorMode::XTERM_256},
        {{"", "xterm-16color", "", true, 16, false, false}, ColorMode::ANSI_16},
        {{"", "linux", "", true, 8, false, true}, ColorMode::ANSI_8},
        {{"", "vt100", "", true, -1, false, false}, ColorMode::MONOCHROME},
        {{"", "vt52", "", true, 2, false, false}, ColorMode::MONOCHROME},
        // NO_COLOR wins over everything.
        {{"truecolor", "xterm-256color", "", true, 256, false, true, true, true},
         ColorMode::MONOCHROME},
        // No description found: the name decides.
        {{"", "foot-direct", "", false, -1, false, false}, ColorMode::TRUECOLOR},
        {{"", "screen-256color", "", false, -1, false, false}, ColorMode::XTERM_256},
        {{"", "linux", "", false, -1, false, false}, ColorMode::ANSI_8},
        {{"", "", "", false, -1, false, false}, ColorMode::ANSI_16},
        {{"", "kitty-new", "", false, -1, false, false}, ColorMode::ANSI_16},
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(capabilities_from_hints(r.hints).colors, r.colors)
            << r.hints.term << " " << r.hints.colorterm;
}

TEST(TerminalCapabilities, Utf8WhenTheLocaleNamesItAndEraseOnlyWhenDeclared) {
    struct Row {
        std::string_view locale;
        bool utf8;
    };
    // Case and the hyphen do not matter and a modifier such as @euro may follow, but "utf" without
    // the 8 is not enough.
    static constexpr Row ROWS[] = {
        {"en_US.UTF-8", true}, {"de_DE.utf8", true}, {"C.UTF-8", true}, {"fr_FR.Utf-8@euro", true},
        {"C", false},          {"POSIX", false},     {"", false},       {"en_US.ISO-8859-1", false},
        {"utf", false},
    };
    for (const Row& r : ROWS) {
        const TerminalHints hints{"", "xterm", r.locale, true, 8, false, true};
        EXPECT_EQ(capabilities_from_hints(hints).utf8, r.utf8) << r.locale;
    }
    EXPECT_TRUE(
        capabilities_from_hints({"", "xterm", "", true, 8, false, true}).background_color_erase);
    EXPECT_FALSE(capabilities_from_hints({"", "tmux-256color", "", true, 256, false, false})
                     .background_color_erase);
}

// A program inside screen inherits COLORTERM from the terminal outside, so it says nothing about
// what screen itself passes on. For names that begin with screen, the description or the name
// decides instead.
TEST(TerminalCapabilities, ScreenIsNotBelievedToTakeTheColoursOfTheTerminalAroundIt) {
    struct Row {
        std::string_view term;
        bool found;
        int colors;
        bool rgb;
        ColorMode mode;
    };
    static constexpr Row ROWS[] = {
        {"screen.xterm-256color", true, 256, false, ColorMode::XTERM_256},
        {"screen-256color", false, -1, false, ColorMode::XTERM_256},  // no description
        {"screen", true, 8, false, ColorMode::ANSI_8},
        {"screen.xterm-direct", true, 16777216, true, ColorMode::TRUECOLOR},  // it says so itself
        {"tmux-256color", true, 256, false, ColorMode::TRUECOLOR},
    };
    for (const Row& r : ROWS) {
        // COLORTERM is truecolor in every row, so a lower mode shows that it was passed over. The
        // tmux row keeps it: its description has 256 colours, yet the result is TRUECOLOR.
        const TerminalHints hints{"truecolor", r.term, "", r.found, r.colors, r.rgb, false, true};
        EXPECT_EQ(capabilities_from_hints(hints).colors, r.mode) << r.term;
    }
}

TEST(TerminalCapabilities, TheDescriptionOffersUtf8RepScrollingErasesBackspaceAndKeys) {
    TerminalHints xterm{"", "xterm-256color", "C", true, 256, false, true, true};
    // These are terminfo parameter strings. This one prints the character and then asks for one
    // repeat fewer than the count, so five copies are the character and ESC [ 4 b. In csr the %i
    // makes rows count from 1: rows 0 and 9 become ESC [ 1 ; 10 r.
    xterm.terminfo_rep = "%p1%c\x1b[%p2%{1}%-%db";
    xterm.terminfo_csr = "\x1b[%i%p1%d;%p2%dr";
    xterm.terminfo_indn = "\x1b[%p1%dS";
    xterm.terminfo_rin = "\x1b[%p1%dT";
    xterm.terminfo_el = "\x1b[K";
    xterm.terminfo_cub1 = "\b";
    xterm.terminfo_smcup = true;
    xterm.terminfo_smkx = "\x1b[?1h\x1b=";
    xterm.terminfo_rmkx = "\x1b[?1l\x1b>";
    xterm.terminfo_kf1 = "\x1bOP";
    xterm.terminfo_ka1 = "\x1bOw";
    const TerminalCapabilities caps = capabilities_from_hints(xterm);
    // The scrolling capability rests on several strings, csr for the band and indn and rin for the
    // two directions, while each of the other three has one string of its own.
    EXPECT_TRUE(caps.repeat && caps.scroll_region && caps.erase_line && caps.backspace);
    EXPECT_TRUE(caps.alternate_screen);
    EXPECT_FALSE(caps.utf8);
    EXPECT_EQ(caps.keypad_on.view(), "\x1b[?1h\x1b=");
    EXPECT_EQ(caps.keypad_off.view(), "\x1b[?1l\x1b>");
    EXPECT_TRUE(caps.keys.csi_p_is_delete);  // its F1 is SS3 P
    EXPECT_FALSE(caps.keys.keypad_moves);    // its keypad's SS3 keys are digits

    // Each taken away, or spelt otherwise than the renderer sends it.
    TerminalHints other = xterm;
    other.terminfo_rep.clear();
    other.terminfo_rin = "\x1bM";
    // On a terminal ESC [ 0 K erases just as ESC [ K does, and ESC [ D moves left as a backspace
    // does. They still do not count, because the spelling is compared and not the effect.
    other.terminfo_el = "\x1b[0K";
    other.terminfo_cub1 = "\x1b[D";
    other.terminfo_smcup = false;
    other.terminfo_smkx = "\x1b[?1h\n";  // a control byte: never sent
    // With F1 sent as CSI P, the same bytes can no longer be taken for Delete.
    other.terminfo_kf1 = "\x1b[P";
    other.terminfo_u8 = 1;  // the Linux console: UTF-8 whatever the locale
    const TerminalCapabilities less = capabilities_from_hints(other);
    EXPECT_FALSE(less.repeat || less.scroll_region || less.erase_line || less.backspace);
    EXPECT_FALSE(less.alternate_screen);
    EXPECT_TRUE(less.utf8);
    EXPECT_EQ(less.keypad_on.view(), "");
    EXPECT_FALSE(less.keys.csi_p_is_delete);
    // A description that names CSI P as its Delete key settles the matter, even though kf1 still
    // holds the same bytes.
    other.terminfo_kdch1 = "\x1b[P";
    EXPECT_TRUE(capabilities_from_hints(other).keys.csi_p_is_delete);

    // Inside tmux or screen no REP, whatever TERM says; without a description, nothing at all.
    TerminalHints inside = xterm;
    inside.multiplexed = true;
    EXPECT_FALSE(capabilities_from_hints(inside).repeat);
    EXPECT_TRUE(capabilities_from_hints(inside).scroll_region);
    TerminalHints unknown = xterm;
    // The strings copied from xterm are all still filled in, so it is the cleared flag that makes
    // them count for nothing.
    unknown.terminfo_found = false;
    const TerminalCapabilities guessed = capabilities_from_hints(unknown);
    EXPECT_FALSE(guessed.repeat || guessed.scroll_region || guessed.keys.csi_p_is_delete);
    EXPECT_TRUE(guessed.alternate_screen);
    EXPECT_EQ(guessed.keypad_on.view(), "");
}

TEST(TerminalRefusal, OnlyTerminalsThatCannotAddressTheCursorOrHaveNoName) {
    struct Row {
        TerminalHints hints;
        bool refused;
    };
    // Missing cursor addressing counts against a terminal when a description was found: lpr is
    // refused, while xterm-ghostty, which has none here, is let through. The name dumb is refused
    // either way.
    const Row ROWS[] = {
        {{"", "", "", false, -1, false, false, false}, true},       // TERM unset
        {{"", "dumb", "", true, -1, false, false, false}, true},    // no cursor addressing
        {{"", "dumb", "", false, -1, false, false, false}, true},   // even without a description
        {{"", "lpr", "", true, -1, false, false, false}, true},     // a printer's description
        {{"", "vt100", "", true, -1, false, false, true}, false},   // no colours, but a cursor
        {{"", "xterm", "", true, 8, false, true, true}, false},
        {{"", "xterm-ghostty", "", false, -1, false, false, false}, false},  // not described here
    };
    for (const Row& r : ROWS) {
        const std::string said = terminal_refusal(r.hints);
        EXPECT_EQ(!said.empty(), r.refused) << r.hints.term;
        if (r.refused) {
            // The first line feed must be the last byte. A message without one fails as well,
            // since npos never equals size - 1 of a text that is not empty.
            EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
        }
    }
    // The name is shown, but never as control bytes.
    const std::string said = terminal_refusal({"", "dumb\x1b]0;x\x07", "", true, -1});
    EXPECT_EQ(said.find('\x1b'), std::string::npos) << said;
    // Each control byte becomes a question mark and the printable bytes stay. Sent raw, this name
    // would be an escape sequence that sets the window title.
    EXPECT_NE(said.find("dumb?]0;x?"), std::string::npos) << said;
}

// Each case has a block of its own, so that one environment object is destroyed before the next is
// made.
TEST(TerminalCapabilities, DetectionReadsTheInstalledTerminalDescription) {
    {
        const TerminalEnvironment env{nullptr, "xterm-256color", "C.UTF-8"};
        const TerminalCapabilities caps = capabilities_from_hints(read_terminal_hints());
        EXPECT_EQ(caps.colors, ColorMode::XTERM_256);
        EXPECT_TRUE(caps.utf8);
        EXPECT_TRUE(caps.background_color_erase);  // xterm declares bce
    }
    {
        const TerminalEnvironment env{nullptr, "vt100", "C.UTF-8"};
        const TerminalHints hints = read_terminal_hints();
        // A terminal without colours is still usable: vt100 has cursor addressing and is drawn in
        // monochrome, whereas dumb in the next block has a description but no cursor addressing.
        EXPECT_TRUE(hints.terminfo_found && hints.terminfo_cup);
        EXPECT_EQ(capabilities_from_hints(hints).colors, ColorMode::MONOCHROME);
    }
    {
        const TerminalEnvironment env{nullptr, "dumb", "C.UTF-8"};
        const TerminalHints hints = read_terminal_hints();
        EXPECT_TRUE(hints.terminfo_found);
        EXPECT_FALSE(hints.terminfo_cup);
    }
    {
        // The Linux console in a locale that is not UTF-8 is drawn in UTF-8 all the same.
        const TerminalEnvironment env{nullptr, "linux", "C"};
        const TerminalCapabilities caps = capabilities_from_hints(read_terminal_hints());
        EXPECT_TRUE(caps.utf8);
        EXPECT_FALSE(caps.alternate_screen);
        EXPECT_EQ(caps.keypad_on.view(), "");
        Renderer renderer{caps};
        Screen box;
        // These are two neighbouring cells in code page 437, a double-line corner and a horizontal
        // bar. In UTF-8 they are E2 95 94 and E2 95 90, which must follow each other in the output
        // with nothing between them.
        box.at(1, 1) = {0xC9, 0x1F};
        box.at(2, 1) = {0xCD, 0x1F};
        std::string out;
        renderer.render(box, out);
        EXPECT_NE(out.find("\xe2\x95\x94\xe2\x95\x90"), std::string::npos);
        // ESC ( 0 would select the line-drawing character set, which is not to be used where UTF-8
        // can be sent.
        EXPECT_EQ(out.find("\x1b(0"), std::string::npos);
    }
    {
        // st: keypad-transmit mode, CSI P is its Delete, and its keypad sends its Num Lock
        // off keys.
        const TerminalEnvironment env{nullptr, "st-256color", "C.UTF-8"};
        const TerminalCapabilities caps = capabilities_from_hints(read_terminal_hints());
        EXPECT_EQ(caps.keypad_on.view(), "\x1b[?1h\x1b=");
        EXPECT_EQ(caps.keypad_off.view(), "\x1b[?1l\x1b>");
        EXPECT_TRUE(caps.keys.csi_p_is_delete);
        EXPECT_TRUE(caps.keys.keypad_moves);
    }
    {
        // rxvt-unicode's keypad sends its Num Lock off keys as SS3 too.
        const TerminalEnvironment env{nullptr, "rxvt-unicode-256color", "C.UTF-8"};
        EXPECT_TRUE(capabilities_from_hints(read_terminal_hints()).keys.keypad_moves);
    }
    {
        // GNU screen inside a terminal that sets COLORTERM.
        const TerminalEnvironment env{"truecolor", "screen.xterm-256color", "C.UTF-8"};
        EXPECT_EQ(capabilities_from_hints(read_terminal_hints()).colors, ColorMode::XTERM_256);
    }
    {
        // A name with a slash is never looked up as a file.
        const TerminalEnvironment env{"truecolor", "../../xterm-256color", "C"};
        const TerminalCapabilities caps = capabilities_from_hints(read_terminal_hints());
        EXPECT_EQ(caps.colors, ColorMode::TRUECOLOR);
        EXPECT_FALSE(caps.utf8);
        // The description of xterm-256color declares this erase, as the first block shows, so
        // false here means that the path did not lead to it. The colours came from COLORTERM.
        EXPECT_FALSE(caps.background_color_erase);
    }
}

}  // namespace
}  // namespace orbalix
