#include "food_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>

#include "console/cp437.h"
#include "data/food_record.h"
#include "formatted.h"

namespace orbalix {
namespace {

// Capitals of the code page's lower-case letters; 0 where the code page has no capital.
struct Cp437Case {
    std::array<std::uint8_t, 256> upper{};
    std::array<bool, 256> lower_without_capital{};
    constexpr Cp437Case() {
        for (int b = 0; b < 256; ++b) upper[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b);
        for (int b = 'a'; b <= 'z'; ++b) upper[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b - 0x20);
        constexpr std::uint8_t PAIRS[][2] = {{0x87, 0x80}, {0x81, 0x9A}, {0x82, 0x90}, {0x84, 0x8E},
                                             {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99}, {0xA4, 0xA5}};
        for (const auto& p : PAIRS) upper[p[0]] = p[1];
        constexpr std::uint8_t LONE[] = {0x83, 0x85, 0x88, 0x89, 0x8A, 0x8B, 0x8C, 0x8D, 0x93,
                                         0x95, 0x96, 0x97, 0x98, 0xA0, 0xA1, 0xA2, 0xA3};
        for (const std::uint8_t b : LONE) lower_without_capital[b] = true;
    }
};

constexpr Cp437Case CP437_CASE{};

// The glyph shown for each byte, 0xFF as the no-break space; a name holds no byte 0.
char32_t glyph_of(std::uint8_t b) { return cp437_to_unicode(b); }

// The byte of each glyph of code page 437, bytes 1..255.
class GlyphBytes {
public:
    GlyphBytes() {
        for (int b = 1; b < 256; ++b)
            bytes_.emplace(glyph_of(static_cast<std::uint8_t>(b)), static_cast<std::uint8_t>(b));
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

// The next UTF-8 character of text at i, and its length; false for a broken sequence, of
// which one byte is then taken.
bool next_character(std::string_view text, std::size_t& i, char32_t& u) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    const int extra = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : lead >= 0x80 ? -1 : 0;
    if (extra < 0) return false;
    u = extra == 0 ? lead : lead & (0x3F >> extra);
    std::size_t at = i;
    for (int k = 0; k < extra; ++k, ++at) {
        if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) return false;
        u = (u << 6) | (static_cast<unsigned char>(text[at]) & 0x3F);
    }
    i = at;
    return true;
}

}  // namespace

FoodName food_name_from_utf8(std::string_view utf8) {
    static const GlyphBytes GLYPH_BYTES;
    FoodName name;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t start = i;
        char32_t u = 0;
        const int b = next_character(utf8, i, u) ? GLYPH_BYTES.byte_of(u) : -2;
        if (b >= 0) {
            name.bytes += static_cast<char>(b);
            continue;
        }
        if (b == -2)
            name.warnings.push_back(formatted("byte 0x%02X is not UTF-8, written as ?",
                                              static_cast<unsigned char>(utf8[start])));
        else
            name.warnings.push_back(formatted("\"%.*s\" has no code page 437 byte, written as ?",
                                              static_cast<int>(i - start), utf8.data() + start));
        name.bytes += '?';
    }
    return name;
}

FoodName upper_cased(std::string_view cp437) {
    FoodName name;
    for (const char c : cp437) {
        const auto b = static_cast<std::uint8_t>(c);
        if (CP437_CASE.lower_without_capital[b])
            name.warnings.push_back(formatted(
                "the capital of \"%s\" has no code page 437 byte, kept in lower case",
                std::string(cp437_to_utf8(b)).c_str()));
        name.bytes += static_cast<char>(CP437_CASE.upper[b]);
    }
    return name;
}

std::string food_name_to_utf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        const char32_t u = glyph_of(static_cast<std::uint8_t>(c));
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
    return out;
}

std::vector<std::string> make_names_unique(std::vector<std::string>& names) {
    std::vector<std::string> warnings;
    std::unordered_set<std::string> taken;
    constexpr auto FIELD = static_cast<std::size_t>(FOOD_NAME_SIZE);
    for (std::string& name : names) {
        if (name.size() > FIELD) name.resize(FIELD);
        std::string unique = name;
        for (int n = 2; taken.contains(unique); ++n) {
            const std::string suffix = formatted(" (%d)", n);
            unique = name.substr(0, std::min(name.size(), FIELD - suffix.size())) + suffix;
        }
        if (unique != name)
            warnings.push_back(formatted("\"%s\" is there already, written as \"%s\"",
                                         food_name_to_utf8(name).c_str(),
                                         food_name_to_utf8(unique).c_str()));
        taken.insert(unique);
        name = std::move(unique);
    }
    return warnings;
}

}  // namespace orbalix
