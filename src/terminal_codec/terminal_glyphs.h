#pragma once

#include <array>
#include <cstdint>

namespace orbalix {

// How one code page 437 byte is sent to the terminal.
struct TerminalGlyph {
    std::array<char, 3> bytes{};  // UTF-8 of the glyph, or one ASCII byte
    std::uint8_t length = 0;
    bool line_drawing = false;  // a DEC special graphics character: shown with G0 switched to it
};

// The glyph of byte b, never a control byte: UTF-8 when utf8 (0x00 and 0xFF as a plain
// space), else printable ASCII or a DEC line-drawing character, '?' when nothing is close.
[[nodiscard]] TerminalGlyph terminal_glyph(std::uint8_t b, bool utf8);

// True for the bytes that show as an empty cell: only their background can be seen.
[[nodiscard]] constexpr bool blank_glyph(std::uint8_t b) {
    return b == 0x00 || b == 0x20 || b == 0xFF;
}

}  // namespace orbalix
