#include "terminal_codec/pc_keys.h"

#include <string_view>

namespace orbalix {
namespace {

// One row of the main keyboard block: the characters it types unshifted and shifted, and
// the scan code of its first key.
struct KeyRow {
    std::string_view plain;
    std::string_view shifted;
    std::uint8_t first_scan;
};

constexpr KeyRow KEY_ROWS[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\", "|", 0x2B},
    {"zxcvbnm,./", "ZXCVBNM<>?", 0x2C},
    {" ", " ", 0x39},
};

// Alt with a digit has scan codes of its own: Alt+1 is 0x78 ... Alt+9 0x80, Alt+0 0x81.
constexpr std::uint8_t ALT_ONE_SCAN = 0x78;

bool is_letter(std::uint32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

}  // namespace

std::uint8_t pc_scan_of(std::uint32_t c) {
    if (c == 0 || c > 0x7E) return 0;
    const char ch = static_cast<char>(c);
    for (const KeyRow& row : KEY_ROWS) {
        std::size_t at = row.plain.find(ch);
        if (at == std::string_view::npos) at = row.shifted.find(ch);
        if (at != std::string_view::npos) return static_cast<std::uint8_t>(row.first_scan + at);
    }
    return 0;
}

KeyStroke character_key(std::uint8_t c) { return {c, pc_scan_of(c)}; }

std::optional<KeyStroke> control_key(std::uint32_t c) {
    std::uint8_t character = 0;
    if (is_letter(c)) {
        character = static_cast<std::uint8_t>(c & 0x1F);
    } else if (c == '[' || c == '\\' || c == ']') {
        character = static_cast<std::uint8_t>(c - 0x40);
    } else if (c == '6') {
        character = 0x1E;
    } else if (c == '-') {
        character = 0x1F;
    } else {
        return std::nullopt;
    }
    return KeyStroke{character, pc_scan_of(c)};
}

std::optional<KeyStroke> alt_key(std::uint32_t c) {
    if (is_letter(c)) return KeyStroke{0, pc_scan_of(c)};
    if (c >= '1' && c <= '9') return KeyStroke{0, static_cast<std::uint8_t>(ALT_ONE_SCAN + (c - '1'))};
    if (c == '0') return KeyStroke{0, static_cast<std::uint8_t>(ALT_ONE_SCAN + 9)};
    return std::nullopt;
}

}  // namespace orbalix
