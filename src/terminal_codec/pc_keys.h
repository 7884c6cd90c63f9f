#pragma once

#include <cstdint>
#include <optional>

#include "console/platform.h"

namespace orbalix {

// The keys a PC keyboard hands over with a character code of their own.
inline constexpr KeyStroke ESC_KEY{27, 0x01};
inline constexpr KeyStroke BACKSPACE_KEY{8, 0x0E};
inline constexpr KeyStroke TAB_KEY{9, 0x0F};
inline constexpr KeyStroke ENTER_KEY{13, 0x1C};

// The scan code of the US-layout main-block key that types c, shifted or not; 0 when no
// key types it.
[[nodiscard]] std::uint8_t pc_scan_of(std::uint32_t c);

// The keystroke of a typed printable ASCII character: c with the scan code of its key.
[[nodiscard]] KeyStroke character_key(std::uint8_t c);

// Ctrl held with the key that types c (a..z in either case, [ \ ] 6 -): its control
// character and the key's scan code; nothing for keys a PC gives no control character.
[[nodiscard]] std::optional<KeyStroke> control_key(std::uint32_t c);

// Alt held with a letter (either case) or a digit: character 0 and the scan code the PC
// gives (Alt+D 0x20, Alt+1 0x78); nothing for every other key.
[[nodiscard]] std::optional<KeyStroke> alt_key(std::uint32_t c);

}  // namespace orbalix
