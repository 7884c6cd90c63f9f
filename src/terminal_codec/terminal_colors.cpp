#include "terminal_codec/terminal_colors.h"

#include <cstdio>

namespace orbalix {
namespace {

struct Rgb {
    int red, green, blue;
};

// The standard VGA text palette; colour 6 is brown, not dark yellow.
constexpr std::array<Rgb, 16> VGA_PALETTE = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The xterm 256-colour entries nearest to each VGA colour.
constexpr std::array<int, 16> XTERM_256_ENTRIES = {16,  19, 34, 37, 124, 127, 130, 248,
                                                   240, 63, 83, 87, 203, 207, 227, 231};

// The ANSI colour of a PC colour: the PC counts blue, green, red from bit 0, ANSI red first.
constexpr int ansi_index(int pc_colour) {
    return (pc_colour & 0x0A) | ((pc_colour & 1) << 2) | ((pc_colour >> 2) & 1);
}

}  // namespace

SgrColor sgr_color(ColorMode mode, bool background, int pc_colour) {
    const int colour = pc_colour & (background ? 0x07 : 0x0F);
    SgrColor sgr;
    int written = 0;
    switch (mode) {
        case ColorMode::TRUECOLOR: {
            const Rgb& rgb = VGA_PALETTE[static_cast<std::size_t>(colour)];
            written = std::snprintf(sgr.text.data(), sgr.text.size(), "%d;2;%d;%d;%d",
                                    background ? 48 : 38, rgb.red, rgb.green, rgb.blue);
            break;
        }
        case ColorMode::XTERM_256:
            written =
                std::snprintf(sgr.text.data(), sgr.text.size(), "%d;5;%d", background ? 48 : 38,
                              XTERM_256_ENTRIES[static_cast<std::size_t>(colour)]);
            break;
        case ColorMode::ANSI_16:
        case ColorMode::ANSI_8: {
            const int ansi = ansi_index(mode == ColorMode::ANSI_8 ? colour & 7 : colour);
            const int base = background ? 40 : (ansi >= 8 ? 90 - 8 : 30);
            written = std::snprintf(sgr.text.data(), sgr.text.size(), "%d", base + ansi);
            break;
        }
        case ColorMode::MONOCHROME:
            break;  // no colours are sent at all
    }
    sgr.length = static_cast<std::uint8_t>(written > 0 ? written : 0);
    return sgr;
}

}  // namespace orbalix
