#include "console/cp437_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "console/cp437.h"
#include "report/printed_report.h"
#include "session/session.h"
#include "support/food_fixtures.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// One UTF-8 character from text at i, strictly decoded (shortest form, no surrogates);
// nullopt for anything else.
std::optional<char32_t> next_character(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || extra == 3) return std::nullopt;  // code page 437 needs no more than three
    char32_t u = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k, ++i) {
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return std::nullopt;
        u = (u << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
    }
    if ((extra == 2 && u < 0x800) || (u >= 0xD800 && u < 0xE000)) return std::nullopt;
    return u;
}

// The way back, as a reader of the UTF-8 text would take it: every character to its byte.
std::string back_to_cp437(std::string_view utf8) {
    std::string cp437;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::optional<char32_t> u = next_character(utf8, i);
        if (!u) ADD_FAILURE() << "broken UTF-8 at byte " << i;
        std::optional<std::uint8_t> b;
        if (u && (*u == 0 || *u == '\n' || *u == '\f' || *u == '\r'))
            b = static_cast<std::uint8_t>(*u);
        else if (u && *u == 0x00A0)
            b = 0xFF;
        else if (u && *u != 0x03BC)  // the Greek mu is the screen's input alias of µ only
            b = unicode_to_cp437(*u);
        if (!b) ADD_FAILURE() << "no code page 437 byte for U+" << std::hex << (u ? *u : 0);
        cp437 += static_cast<char>(b.value_or('?'));
    }
    return cp437;
}

TEST(Cp437Text, GlyphsBecomeTheirCharactersAndTextControlsStay) {
    struct Row {
        std::uint8_t byte;
        std::string_view utf8;
    };
    static constexpr Row ROWS[] = {
        {'A', "A"},      {'\n', "\n"},    {'\f', "\f"},    {'\r', "\r"},   {0x00, {"\0", 1}},
        {0xE6, "µ"},     {0xCD, "═"},     {0xC9, "╔"},     {0x01, "☺"},    {0x09, "○"},
        {0x1B, "←"},     {0x7F, "⌂"},     {0xFF, "\u00A0"}, {0x20, " "},   {0x9C, "£"},
    };
    for (const Row& r : ROWS)
        EXPECT_EQ(cp437_text_byte_to_utf8(r.byte), r.utf8) << int{r.byte};
    EXPECT_EQ(cp437_text_to_utf8("\f\n 0.750 \xE6g\n"), "\f\n 0.750 µg\n");
}

TEST(Cp437Text, EveryByteConvertsBackExactly) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = cp437_text_to_utf8(all);
    EXPECT_EQ(back_to_cp437(utf8), all);
}

// A whole report whose food names hold every byte a name can (all but the zero that ends it;
// the control bytes among them are printed as "?").
TEST(Cp437Text, ReportWithEveryNameByteConvertsBackExactly) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
    const std::string_view all{bytes};
    ScriptedPlatform platform;
    Session session{platform};
    session.foods = make_food_table({all.substr(0, 50), all.substr(50, 50), all.substr(100, 50),
                                     all.substr(150, 50), all.substr(200, 50), all.substr(250)});
    for (int food = 1; food <= 6; ++food)
        ASSERT_TRUE(append_meal_entry(session.meal, static_cast<std::int16_t>(food), 100));
    print_report(session);

    const std::string& report = platform.accepted;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) {
            ASSERT_NE(report.find(c), std::string::npos) << int{c};
        }
    }
    EXPECT_EQ(back_to_cp437(cp437_text_to_utf8(report)), report);
}

}  // namespace
}  // namespace orbalix
