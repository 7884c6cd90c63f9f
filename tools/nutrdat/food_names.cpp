#include "food_names.h"

#include <algorithm>
#include <array>
#include <cstdint>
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

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// The UTF-8 characters of text, one string each.
std::vector<std::string_view> characters(std::string_view text) {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        n = std::min(n, text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

}  // namespace

FoodName food_name_from_utf8(std::string_view utf8) {
    FoodName name;
    for (const std::string_view ch : characters(trimmed(utf8))) {
        const std::string byte = utf8_to_cp437(ch);
        const auto b = static_cast<std::uint8_t>(byte.empty() ? '?' : byte[0]);
        if (b == '?' && ch != "?") {
            name.warnings.push_back(formatted("\"%.*s\" has no code page 437 byte, written as ?",
                                              static_cast<int>(ch.size()), ch.data()));
        } else if (CP437_CASE.lower_without_capital[b]) {
            name.warnings.push_back(formatted(
                "the capital of \"%.*s\" has no code page 437 byte, kept in lower case",
                static_cast<int>(ch.size()), ch.data()));
        }
        name.bytes += static_cast<char>(CP437_CASE.upper[b]);
    }
    return name;
}

std::string food_name_to_utf8(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) out += cp437_to_utf8(static_cast<std::uint8_t>(c));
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
