/*
 * Prepares code page 437 food names for the table. upper_cased passes each byte through a table
 * built at compile time and collects a warning for a letter that must stay lower-case.
 * make_names_unique works on the whole list in place: from the first name on it cuts, compares
 * with the names already settled and numbers the repeats, so an earlier name keeps its text and a
 * later one changes.
 */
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
        // Each byte first maps to itself, so bytes outside the pairs below, the LONE letters
        // included, come out unchanged.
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

}  // namespace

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

std::vector<std::string> make_names_unique(std::vector<std::string>& names) {
    std::vector<std::string> warnings;
    std::unordered_set<std::string> taken;
    constexpr auto FIELD = static_cast<std::size_t>(FOOD_NAME_SIZE);
    for (std::string& name : names) {
        if (name.size() > FIELD) name.resize(FIELD);
        std::string unique = name;
        for (int n = 2; taken.contains(unique); ++n) {
            const std::string suffix = formatted(" (%d)", n);
            // The suffix must fit in the field: a repeated name of 50 bytes keeps its first 46
            // before " (2)", and 45 before " (10)".
            unique = name.substr(0, std::min(name.size(), FIELD - suffix.size())) + suffix;
        }
        if (unique != name)
            warnings.push_back(formatted("\"%s\" is there already, written as \"%s\"",
                                         food_name_to_utf8(name).c_str(),
                                         food_name_to_utf8(unique).c_str()));
        // The final name is recorded, so a numbered one counts too: A, A, A (2) becomes A, A (2),
        // A (2) (2).
        taken.insert(unique);
        name = std::move(unique);
    }
    return warnings;
}

}  // namespace orbalix
