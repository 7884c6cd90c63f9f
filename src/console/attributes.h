#pragma once

#include <cstdint>

namespace orbalix {

// The attribute bytes the program sets: foreground bits 0..3, background 4..6, blink bit 7.
inline constexpr std::uint8_t WHITE_ON_BLACK = 0x0F;          // shadows, shutdown clear
inline constexpr std::uint8_t WHITE_ON_BLUE = 0x1F;           // entry box, data areas
inline constexpr std::uint8_t YELLOW_ON_RED = 0x4E;           // headings, key bar, pop-ups
inline constexpr std::uint8_t WHITE_ON_RED = 0x4F;            // printer messages
inline constexpr std::uint8_t WHITE_ON_MAGENTA = 0x5F;        // help window
inline constexpr std::uint8_t BLACK_ON_GREY = 0x70;           // the load failure's message
inline constexpr std::uint8_t BLINKING_WHITE_ON_BLUE = 0x9F;  // the loading note
inline constexpr std::uint8_t BLUE_ON_GREY_BLINK = 0xF1;      // analysis page clear
inline constexpr std::uint8_t WHITE_ON_GREY_BLINK = 0xFF;     // blanking a message line

// The attribute a terminal starts with: it has no cell under the cursor to read one from.
inline constexpr std::uint8_t STARTUP_ATTRIBUTE = 0x07;

}  // namespace orbalix
