#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orbalix {

// Code page 437 text (a printed report) as UTF-8 text. Every byte becomes the character a PC
// screen shows for it (0xE6 as µ, 0xCD as ═, 0x01 as ☺, 0xFF as a no-break space), except
// the bytes a text file keeps as controls: line feed, form feed and carriage return, and the
// zero byte. Each byte has a character of its own, so the text converts back exactly.

// The UTF-8 form of one code page 437 byte of a text: one to three bytes.
[[nodiscard]] std::string_view cp437_text_byte_to_utf8(std::uint8_t b);

// The UTF-8 form of a whole code page 437 text.
[[nodiscard]] std::string cp437_text_to_utf8(std::string_view cp437);

}  // namespace orbalix
