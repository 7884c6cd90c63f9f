#pragma once

#include <cstdint>

namespace orbalix {

// A key value: the character code, or 0x100 plus the scan code when the character code is 0.
using KeyCode = std::uint16_t;

inline constexpr KeyCode KEY_BACKSPACE = 8;
inline constexpr KeyCode KEY_ENTER = 13;
inline constexpr KeyCode KEY_ESC = 27;
inline constexpr KeyCode KEY_F1 = 0x13B;
inline constexpr KeyCode KEY_F3 = 0x13D;
inline constexpr KeyCode KEY_F5 = 0x13F;
inline constexpr KeyCode KEY_F8 = 0x142;
inline constexpr KeyCode KEY_F10 = 0x144;
inline constexpr KeyCode KEY_UP = 0x148;
inline constexpr KeyCode KEY_PGUP = 0x149;
inline constexpr KeyCode KEY_DOWN = 0x150;
inline constexpr KeyCode KEY_PGDN = 0x151;
inline constexpr KeyCode KEY_DEL = 0x153;
// The highest KeyCode the food selector takes as a typed character.
inline constexpr KeyCode KEY_LAST_TYPED = 300;

// PC scan codes of the keys the terminal layer hands over with character code 0.
inline constexpr std::uint8_t SCAN_F1 = 0x3B;   // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t SCAN_HOME = 0x47;
inline constexpr std::uint8_t SCAN_UP = 0x48;
inline constexpr std::uint8_t SCAN_PGUP = 0x49;
inline constexpr std::uint8_t SCAN_LEFT = 0x4B;
inline constexpr std::uint8_t SCAN_RIGHT = 0x4D;
inline constexpr std::uint8_t SCAN_END = 0x4F;
inline constexpr std::uint8_t SCAN_DOWN = 0x50;
inline constexpr std::uint8_t SCAN_PGDN = 0x51;
inline constexpr std::uint8_t SCAN_INS = 0x52;
inline constexpr std::uint8_t SCAN_DEL = 0x53;

}  // namespace orbalix
