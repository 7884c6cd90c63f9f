/*
 * Converts between code page 437 and Unicode through one table, GLYPHS, indexed by the byte.
 * UTF8_GLYPHS holds its UTF-8 forms, worked out at compile time, and unicode_to_cp437 searches it
 * the other way. utf8_to_cp437 decodes one sequence at a time and puts '?' where no byte is found.
 */
#include "console/cp437.h"

#include <array>

namespace orbalix {
namespace {


constexpr std::size_t encode_utf8(char32_t u, char* out) {
    if (u < 0x80) {
        out[0] = static_cast<char>(u);
        return 1;
    }
    if (u < 0x800) {
        out[0] = static_cast<char>(0xC0 | (u >> 6));
        out[1] = static_cast<char>(0x80 | (u & 0x3F));
        return 2;
    }
    // Three bytes are the longest form, so u must be below 0x10000. U+2550 becomes E2 95 90.
    out[0] = static_cast<char>(0xE0 | (u >> 12));
    out[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (u & 0x3F));
    return 3;
}

struct Utf8Glyphs {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<std::uint8_t, 256> length{};
    constexpr Utf8Glyphs() {
        for (std::size_t b = 0; b < 256; ++b)
            length[b] = static_cast<std::uint8_t>(encode_utf8(GLYPHS[b], bytes[b].data()));
    }
};

constexpr Utf8Glyphs UTF8_GLYPHS{};

// Decodes one UTF-8 sequence from text at i; returns U+FFFD for a broken one.
char32_t decode_utf8(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (lead >= 0x80 && extra == 0) return 0xFFFD;
    // The mask keeps the lead byte's payload bits: with two bytes to follow it is 0x0F, so 0xE2
    // gives 2.
    char32_t u = extra == 0 ? lead : lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (i >= text.size()) return 0xFFFD;
        const auto next = static_cast<unsigned char>(text[i]);
        // The byte that breaks a sequence is not consumed: 0xC3 followed by 'A' gives U+FFFD, and
        // 'A' is then decoded by itself.
        if ((next & 0xC0) != 0x80) return 0xFFFD;
        u = (u << 6) | (next & 0x3F);
        ++i;
    }
    return u;
}

std::uint8_t cp437_byte_of_runtime(char32_t u) {
    // Zero means not found, so byte 0 is left out of the search, as is byte 255.
    for (std::size_t b = 1; b < 255; ++b)
        if (GLYPHS[b] == u) return static_cast<std::uint8_t>(b);
    return 0;
}

}  // namespace

char32_t cp437_to_unicode(std::uint8_t b) { return GLYPHS[b]; }

std::string_view cp437_to_utf8(std::uint8_t b) {
    return {UTF8_GLYPHS.bytes[b].data(), UTF8_GLYPHS.length[b]};
}

std::optional<std::uint8_t> unicode_to_cp437(char32_t u) {
    if (u >= 0x20 && u < 0x7F) return static_cast<std::uint8_t>(u);
    if (u == 0x03BC) return 0xE6;  // Greek mu, often typed for the micro sign
    const std::uint8_t b = cp437_byte_of_runtime(u);
    if (b == 0) return std::nullopt;
    return b;
}

std::string utf8_to_cp437(std::string_view utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const char32_t u = decode_utf8(utf8, i);
        out += static_cast<char>(unicode_to_cp437(u).value_or('?'));
    }
    return out;
}

}  // namespace orbalix
