#pragma once

#include <array>
#include <cstdint>

#include "terminal_codec/terminal_capabilities.h"

namespace orbalix {

// The SGR parameters of one colour, such as "38;2;170;85;0" or "94", without the CSI or 'm'.
struct SgrColor {
    std::array<char, 20> text{};
    std::uint8_t length = 0;
};

// The parameters that select PC colour pc_colour (0..15) as foreground, or (0..7) as
// background, in this mode: the exact VGA colour in TRUECOLOR, the nearest xterm entry in
// XTERM_256, the ANSI colour otherwise; ANSI_8 gives the dark eight only (bold adds the
// brightness of a foreground); nothing in MONOCHROME.
[[nodiscard]] SgrColor sgr_color(ColorMode mode, bool background, int pc_colour);

}  // namespace orbalix
