#pragma once

#include <vterm.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/screen.h"
#include "terminal_codec/terminal_capabilities.h"

namespace orbalix {

// Rewrites REP (CSI n b) as the glyph it repeats written n more times, since the libvterm of
// Debian 12 (0.1.4) does not know REP. The state carries over from one call to the next, as a
// terminal's does.
class RepExpander {
public:
    [[nodiscard]] std::string expand(std::string_view bytes) {
        std::string out;
        for (const char ch : bytes) step(ch, out);
        return out;
    }

private:
    void step(char ch, std::string& out) {
        const auto b = static_cast<unsigned char>(ch);
        if (in_sequence_) {
            sequence_ += ch;
            if (sequence_.size() == 2 && ch != '[') {
                // ESC ( B and the other two-byte-and-more escapes that are not CSI.
                if (ch == '(' || ch == ')') return;
                flush(out);
            } else if (sequence_.size() == 3 && (sequence_[1] == '(' || sequence_[1] == ')')) {
                flush(out);
            } else if (sequence_.size() > 2 && b >= 0x40 && b <= 0x7E) {
                if (ch == 'b' && sequence_[1] == '[') {
                    const int count = std::atoi(sequence_.c_str() + 2);
                    for (int i = 0; i < (count < 1 ? 1 : count); ++i) out += glyph_;
                    sequence_.clear();
                    in_sequence_ = false;
                } else {
                    flush(out);
                }
            }
            return;
        }
        if (b == 0x1B) {
            in_sequence_ = true;
            sequence_ = ch;
            return;
        }
        out += ch;
        if (b >= 0x20 && b < 0x80 && b != 0x7F) glyph_ = ch;
        else if (b >= 0xC0) glyph_ = ch;
        else if (b >= 0x80) glyph_ += ch;  // a UTF-8 continuation byte
    }
    void flush(std::string& out) {
        out += sequence_;
        sequence_.clear();
        in_sequence_ = false;
    }

    std::string sequence_;
    std::string glyph_;
    bool in_sequence_ = false;
};

// A real terminal emulator of 25 rows (80 columns unless told) that the renderer's bytes are
// fed into.
class VtermEmulator {
public:
    explicit VtermEmulator(bool utf8 = true, int columns = SCREEN_COLUMNS)
        : vt_{vterm_new(SCREEN_ROWS, columns)} {
        vterm_set_utf8(vt_, utf8 ? 1 : 0);
        screen_ = vterm_obtain_screen(vt_);
        callbacks_.settermprop = &VtermEmulator::set_property;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_enable_altscreen(screen_, 1);
        vterm_screen_reset(screen_, 1);
    }
    ~VtermEmulator() { vterm_free(vt_); }
    VtermEmulator(const VtermEmulator&) = delete;
    VtermEmulator& operator=(const VtermEmulator&) = delete;

    // Passes bytes to the emulator as if the terminal had read them, REP expanded first.
    void feed(std::string_view bytes) {
        const std::string expanded = rep_.expand(bytes);
        vterm_input_write(vt_, expanded.data(), expanded.size());
        vterm_screen_flush_damage(screen_);
    }

    // The cell at 1-based (column, row).
    [[nodiscard]] VTermScreenCell cell(int column, int row) const {
        VTermScreenCell c{};
        (void)vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &c);
        return c;
    }
    // The glyph of a cell; an erased cell shows a space.
    [[nodiscard]] char32_t glyph(int column, int row) const {
        const char32_t g = cell(column, row).chars[0];
        return g == 0 ? U' ' : g;
    }
    [[nodiscard]] int cursor_column() const { return cursor().col + 1; }
    [[nodiscard]] int cursor_row() const { return cursor().row + 1; }
    [[nodiscard]] bool cursor_visible() const { return cursor_visible_; }
    [[nodiscard]] int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
    [[nodiscard]] bool cursor_blinks() const { return cursor_blink_; }

private:
    [[nodiscard]] VTermPos cursor() const {
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        return pos;
    }
    static int set_property(VTermProp prop, VTermValue* value, void* user) {
        auto* self = static_cast<VtermEmulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursor_visible_ = value->boolean != 0;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursor_shape_ = value->number;
        if (prop == VTERM_PROP_CURSORBLINK) self->cursor_blink_ = value->boolean != 0;
        return 1;
    }

    RepExpander rep_;
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
    bool cursor_visible_ = true;
    int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;
    bool cursor_blink_ = true;
};

// The colour a terminal must show for PC colour pc_colour in this mode, written out here
// apart from the renderer's own tables so that a wrong entry cannot pass both.
struct ExpectedColor {
    bool rgb;  // true: red, green, blue below; false: palette index
    int red, green, blue, index;
    bool terminal_default = false;  // no colour set: the terminal's own
};

[[nodiscard]] inline ExpectedColor expected_color(ColorMode mode, int pc_colour) {
    static constexpr std::array<std::uint32_t, 16> VGA = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    static constexpr std::array<int, 16> XTERM = {16,  19, 34, 37, 124, 127, 130, 248,
                                                  240, 63, 83, 87, 203, 207, 227, 231};
    static constexpr std::array<int, 16> ANSI = {0, 4,  2,  6,  1, 5,  3,  7,
                                                 8, 12, 10, 14, 9, 13, 11, 15};
    const auto c = static_cast<std::size_t>(pc_colour);
    switch (mode) {
        case ColorMode::TRUECOLOR:
            return {true, static_cast<int>(VGA[c] >> 16), static_cast<int>((VGA[c] >> 8) & 0xFF),
                    static_cast<int>(VGA[c] & 0xFF), 0};
        case ColorMode::XTERM_256:
            return {false, 0, 0, 0, XTERM[c]};
        case ColorMode::ANSI_16:
            return {false, 0, 0, 0, ANSI[c]};
        case ColorMode::ANSI_8:
            return {false, 0, 0, 0, ANSI[c & 7]};
        case ColorMode::MONOCHROME:
            return {false, 0, 0, 0, 0, true};
    }
    return {};
}

[[nodiscard]] inline bool color_is(const VTermColor& got, const ExpectedColor& want) {
    if (want.terminal_default) return VTERM_COLOR_IS_DEFAULT_FG(&got) || VTERM_COLOR_IS_DEFAULT_BG(&got);
    if (want.rgb)
        return VTERM_COLOR_IS_RGB(&got) && got.rgb.red == want.red && got.rgb.green == want.green &&
               got.rgb.blue == want.blue;
    return VTERM_COLOR_IS_INDEXED(&got) && got.indexed.idx == want.index;
}

// The glyph a UTF-8 terminal must show for a code page 437 byte.
[[nodiscard]] inline char32_t expected_glyph(std::uint8_t b) {
    return b == 0x00 || b == 0xFF ? U' ' : GLYPHS[b];
}

// Compares the emulator's cells (glyph, colours, blink, bold) and cursor with the screen. A
// blank cell shows its background only: its foreground is not compared and it never blinks.
// In a non-UTF-8 terminal only the colours are compared here, glyphs by their own tests.
// Returns the differences found (the first eight described), empty when there are none.
[[nodiscard]] inline std::string emulator_differences(const VtermEmulator& emulator,
                                                      const Screen& screen,
                                                      const TerminalCapabilities& caps) {
    std::string failures;
    int count = 0;
    const auto fail = [&](int column, int row, const char* what) {
        if (++count > 8) return;
        char line[96];
        const Cell c = screen.at(column, row);
        std::snprintf(line, sizeof line, "(%d, %d) byte %02X attribute %02X: %s; ", column, row,
                      c.character, c.attribute, what);
        failures += line;
    };
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell want = screen.at(column, row);
            const VTermScreenCell got = emulator.cell(column, row);
            const bool blank =
                want.character == 0x00 || want.character == 0x20 || want.character == 0xFF;
            const int foreground = want.attribute & 0x0F;
            if (caps.utf8 && emulator.glyph(column, row) != expected_glyph(want.character))
                fail(column, row, "glyph");
            if (!color_is(got.bg, expected_color(caps.colors, (want.attribute >> 4) & 7)))
                fail(column, row, "background");
            if (!blank && !color_is(got.fg, expected_color(caps.colors, foreground)))
                fail(column, row, "foreground");
            if (got.attrs.blink != (!blank && (want.attribute & 0x80) != 0))
                fail(column, row, "blink");
            const bool no_colours = caps.colors == ColorMode::MONOCHROME;
            const bool bold = (caps.colors == ColorMode::ANSI_8 || no_colours) && foreground >= 8;
            if (!blank && got.attrs.bold != bold) fail(column, row, "bold");
            // Without colours the red, magenta, cyan, green and brown backgrounds are reversed.
            const int background = (want.attribute >> 4) & 7;
            const bool reverse = no_colours && background != 0 && background != 1 && background != 7;
            if (got.attrs.reverse != reverse) fail(column, row, "reverse");
        }
    }
    if (cursor_hidden(screen.cursor_shape)) {
        if (emulator.cursor_visible())
            fail(screen.cursor_column, screen.cursor_row, "cursor shown");
    } else {
        if (!emulator.cursor_visible())
            fail(screen.cursor_column, screen.cursor_row, "cursor hidden");
        if (emulator.cursor_column() != screen.cursor_column ||
            emulator.cursor_row() != screen.cursor_row)
            fail(screen.cursor_column, screen.cursor_row, "cursor elsewhere");
        const int shape = ((screen.cursor_shape >> 8) & 0x1F) >= 5
                              ? VTERM_PROP_CURSORSHAPE_UNDERLINE
                              : VTERM_PROP_CURSORSHAPE_BLOCK;
        if (emulator.cursor_shape() != shape || emulator.cursor_blinks())
            fail(screen.cursor_column, screen.cursor_row, "cursor look");
    }
    if (count == 0) return {};
    return std::to_string(count) + " differences: " + failures;
}

}  // namespace orbalix
