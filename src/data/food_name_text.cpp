/*
 * Converts food names between UTF-8 and code page 437 bytes, and finds broken UTF-8. One decoder
 * serves both the conversion and the check, so they agree on what is broken. The glyph-to-byte map
 * is built from cp437_to_unicode, which the way back uses too, so the two directions match. Input
 * that cannot be converted does not stop the work.
 */
#include "data/food_name_text.h"

#include <cstdint>
#include <cstdio>
#include <unordered_map>

#include "console/cp437.h"

namespace orbalix {
namespace {

// The byte of each glyph of code page 437, bytes 1..255.
class GlyphBytes {
public:
    GlyphBytes() {
        // Byte 0 gets no entry, so U+0000 finds no byte. emplace keeps an entry already there, so
        // the control characters added below cannot displace a glyph.
        for (int b = 1; b < 256; ++b)
            bytes_.emplace(cp437_to_unicode(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b));
        for (char32_t c = 1; c < 0x20; ++c) bytes_.emplace(c, static_cast<std::uint8_t>(c));
        bytes_.emplace(U'\x7F', 0x7F);
    }
    [[nodiscard]] int byte_of(char32_t u) const {
        const auto it = bytes_.find(u);
        return it == bytes_.end() ? -1 : it->second;
    }

private:
    std::unordered_map<char32_t, std::uint8_t> bytes_;
};

// The next UTF-8 character of text at i, which then moves past it; false for a broken
// sequence, of which one byte is then taken. Overlong forms, surrogates and code points past
// U+10FFFF are broken.
bool next_character(std::string_view text, std::size_t& i, char32_t& u) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : lead >= 0x80 ? -1 : 0;
    if (extra < 0) return false;
    // The mask leaves the lead's payload bits: for E2 8C 82 it is 0x0F, and c goes 0x2, 0x8C,
    // 0x2302.
    char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
    // i moves on only after the whole sequence passes, so after a failure the bytes behind the
    // lead are read afresh.
    std::size_t at = i;
    for (int k = 0; k < extra; ++k, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return false;
        c = (c << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    constexpr char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (c < SMALLEST[extra] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
    i = at;
    u = c;
    return true;
}

// Writes three bytes at most, so u must be below 0x10000, as the glyphs of code page 437 are.
void append_utf8(std::string& out, char32_t u) {
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
}

}  // namespace

FoodName food_name_from_utf8(std::string_view utf8) {
    static const GlyphBytes GLYPH_BYTES;
    FoodName name;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        char32_t u = 0;
        // -1 means a valid character without a byte, -2 a broken sequence; a cut-off E2 8C thus
        // gives two question marks and two warnings, one per byte.
        const int b = next_character(utf8, i, u) ? GLYPH_BYTES.byte_of(u) : -2;
        if (b >= 0) {
            name.bytes += static_cast<char>(b);
            continue;
        }
        if (b == -2) {
            char warning[48];
            std::snprintf(warning, sizeof warning, "byte 0x%02X is not UTF-8, written as ?",
                          static_cast<unsigned char>(utf8[start]));
            name.warnings.emplace_back(warning);
        } else {
            std::string warning = "\"";
            warning.append(utf8.substr(start, i - start)).append("\" has no code page 437 byte, written as ?");
            name.warnings.push_back(std::move(warning));
        }
        name.bytes += '?';
    }
    return name;
}

std::string food_name_to_utf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(c)));
    return out;
}

std::size_t first_broken_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // next_character moves i even when it fails, so the offset is kept beforehand.
        const std::size_t start = i;
        char32_t u = 0;
        if (!next_character(text, i, u)) return start;
    }
    return std::string_view::npos;
}

}  // namespace orbalix
