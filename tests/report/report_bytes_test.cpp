#include "report/report_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console/cp437.h"
#include "console/cp437_text.h"
#include "support/food_fixtures.h"

namespace orbalix {
namespace {

// Every control byte a name can hold: 0x01..0x1F (LF, FF and CR among them) and 0x7F.
std::string control_bytes() {
    std::string bytes;
    for (int b = 0x01; b <= 0x1F; ++b) bytes += static_cast<char>(b);
    return bytes + '\x7F';
}

bool is_control(char c) {
    const auto b = static_cast<unsigned char>(c);
    return (b >= 0x01 && b <= 0x1F) || b == 0x7F;
}

std::string controls_of(std::string_view bytes) {
    std::string controls;
    for (const char c : bytes)
        if (is_control(c)) controls += c;
    return controls;
}

// Four entries of food 1 (two pages and the totals), food 1 named as given.
std::string report_of(std::string_view name, PrintEncoding encoding) {
    const FoodTable foods = make_food_table({name});
    Meal meal;
    for (int n = 0; n < 4; ++n) EXPECT_TRUE(append_meal_entry(meal, 1, 150));
    return report_bytes(meal, foods, encoding);
}

TEST(ReportBytes, NamesBringNoControlByteToThePrinter) {
    std::string hostile = "A";
    std::string questions = "A";
    std::string glyphs = "A";
    for (const char c : control_bytes()) {
        hostile += c;
        questions += '?';
        glyphs += cp437_to_utf8(static_cast<std::uint8_t>(c));
    }
    hostile += 'Z';
    questions += 'Z';
    glyphs += 'Z';
    struct Row {
        PrintEncoding encoding;
        std::string name_as_printed;
    };
    const Row rows[] = {{PrintEncoding::CP437, questions}, {PrintEncoding::UTF8, glyphs}};
    for (const Row& row : rows) {
        const std::string report = report_of(hostile, row.encoding);
        // The report's own line feeds and form feeds are all the control bytes it holds.
        EXPECT_EQ(controls_of(report), controls_of(report_of("AZ", row.encoding)));
        EXPECT_NE(report.find("  " + row.name_as_printed + "\n\n"), std::string::npos);
    }
}

// Names without control bytes (0x80..0xFF among them) print as they always have: as stored
// in code page 437, and each byte as its screen character in UTF-8.
TEST(ReportBytes, CleanNamesPrintAsStoredAndUtf8IsTheirScreenText) {
    std::string high = "CAF\x82 ";
    for (int b = 0x80; b <= 0xFF && high.size() < 50; b += 3) high += static_cast<char>(b);
    for (const std::string& name : {std::string("MILK, WHOLE"), high}) {
        const std::string cp437 = report_of(name, PrintEncoding::CP437);
        EXPECT_NE(cp437.find("1  " + name + "\n\n"), std::string::npos) << name;
        EXPECT_EQ(report_of(name, PrintEncoding::UTF8), cp437_text_to_utf8(cp437)) << name;
    }
    EXPECT_NE(report_of("X", PrintEncoding::UTF8).find("\xC2\xB5g\n"), std::string::npos)
        << "µg as its character";
}

TEST(ReportBytes, EmptyMealIsNoReport) {
    EXPECT_EQ(report_bytes(Meal{}, make_food_table({"A"}), PrintEncoding::CP437), "");
}

TEST(ReportBytes, PrintSettingNamesTheEncoding) {
    for (const char* utf8 : {"utf8", "UTF8", "utf-8", "UTF-8"})
        EXPECT_EQ(print_encoding_from(utf8), PrintEncoding::UTF8) << utf8;
    for (const char* cp437 : {static_cast<const char*>(nullptr), "", "cp437", "utf16", "utf8 "})
        EXPECT_EQ(print_encoding_from(cp437), PrintEncoding::CP437) << (cp437 ? cp437 : "unset");
}

}  // namespace
}  // namespace orbalix
