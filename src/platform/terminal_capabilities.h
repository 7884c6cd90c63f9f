#pragma once

namespace orbalix {

enum class ColorMode { TRUECOLOR, XTERM_256, ANSI_16, ANSI_8 };

// Temporary stand-in until the real renderer lands.
struct TerminalCapabilities {
    ColorMode colors = ColorMode::ANSI_16;
    bool utf8 = true;
    bool background_color_erase = false;
};

// Temporary stand-in: the defaults.
[[nodiscard]] TerminalCapabilities detect_terminal_capabilities();

}  // namespace orbalix
