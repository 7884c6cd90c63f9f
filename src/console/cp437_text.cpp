/*
 * Turns code page 437 text into UTF-8 byte by byte, passing a few control bytes through and
 * leaving the rest to cp437_to_utf8.
 */
#include "console/cp437_text.h"

#include <array>

#include "console/cp437.h"

namespace orbalix {
namespace {

// The bytes below 0x20 as themselves, for the controls a text keeps.
constexpr std::array<char, 0x20> CONTROLS = [] {
    std::array<char, 0x20> bytes{};
    for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<char>(b);
    return bytes;
}();

constexpr bool kept_as_control(std::uint8_t b) {
    return b == 0x00 || b == '\n' || b == '\f' || b == '\r';
}

}  // namespace

std::string_view cp437_text_byte_to_utf8(std::uint8_t b) {
    // The view outlives the call, so it points into CONTROLS, not at the parameter; a kept control
    // must therefore be below 0x20.
    if (kept_as_control(b)) return {&CONTROLS[b], 1};
    return cp437_to_utf8(b);
}

std::string cp437_text_to_utf8(std::string_view cp437) {
    std::string utf8;
    utf8.reserve(cp437.size() + cp437.size() / 2);
    for (const char c : cp437) utf8 += cp437_text_byte_to_utf8(static_cast<std::uint8_t>(c));
    return utf8;
}

}  // namespace orbalix
