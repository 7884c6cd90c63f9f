/*
 * Copies a text while writing its control characters and broken bytes as escapes. visible_text
 * cuts the input at each broken byte: append_valid takes the stretch before it, the byte itself
 * becomes a code, and the search resumes just after it.
 */
#include "data/visible_text.h"

#include <cstdio>

#include "data/food_name_text.h"

namespace orbalix {
namespace {

void append_code(std::string& out, const char* format, unsigned value) {
    char code[8];
    std::snprintf(code, sizeof code, format, value);
    out += code;
}

// Well-formed UTF-8 with its controls made visible: the C1 characters are the two-byte
// sequences C2 80 .. C2 9F.
void append_valid(std::string& out, std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        // After the last byte next is 0, which the C1 test below refuses.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        if (c < 0x20 || c == 0x7F) {
            append_code(out, "\\x%02X", c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            append_code(out, "\\u%04X", next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
}

}  // namespace

std::string visible_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const std::size_t broken = first_broken_utf8(text);
        // With nothing broken, npos makes substr take all the rest.
        append_valid(out, text.substr(0, broken));
        if (broken == std::string_view::npos) break;
        append_code(out, "\\x%02X", static_cast<unsigned char>(text[broken]));
        text.remove_prefix(broken + 1);
    }
    return out;
}

}  // namespace orbalix
