#include "data/visible_text.h"

#include <cstdint>
#include <cstdio>

namespace orbalix {
namespace {

void append_code(std::string& out, const char* format, unsigned value) {
    char code[8];
    std::snprintf(code, sizeof code, format, value);
    out += code;
}

// The length of the valid UTF-8 sequence at the start of text (its character in `code`), or
// 0 when the text does not start with one: overlong forms, surrogates and characters past
// U+10FFFF are not valid.
std::size_t utf8_sequence(std::string_view text, std::uint32_t& code) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    std::uint32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) length = 2, least = 0x80, code = lead & 0x1Fu;
    else if (lead >= 0xE0 && lead <= 0xEF) length = 3, least = 0x800, code = lead & 0x0Fu;
    else if (lead >= 0xF0 && lead <= 0xF4) length = 4, least = 0x10000, code = lead & 0x07u;
    else return 0;
    if (text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return length;
}

}  // namespace

std::string visible_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        if (c < 0x80) {
            if (c < 0x20 || c == 0x7F) append_code(out, "\\x%02X", c);
            else out += static_cast<char>(c);
            text.remove_prefix(1);
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = utf8_sequence(text, code);
        if (length == 0) {
            append_code(out, "\\x%02X", c);
            text.remove_prefix(1);
        } else {
            if (code <= 0x9F) append_code(out, "\\u%04X", code);
            else out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

}  // namespace orbalix
