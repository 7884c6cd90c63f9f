#include "data/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace orbalix {
namespace {

TEST(VisibleText, ControlsAndBrokenUtf8AreShownAsCodesAndTheRestKept) {
    struct Row { std::string_view text, shown; };
    static const Row ROWS[] = {
        {"APPLES, RAW", "APPLES, RAW"},
        {"\x1B[2J\x07name", "\\x1B[2J\\x07name"},
        {"tab\there\r\n", "tab\\x09here\\x0D\\x0A"},
        {"del\x7F", "del\\x7F"},
        {"cr\xC3\xA8me \xC2\xB5g \xE2\x98\xBA \xF0\x9F\x8D\x8E", "cr\xC3\xA8me \xC2\xB5g \xE2\x98\xBA \xF0\x9F\x8D\x8E"},
        {"csi\xC2\x9B" "31m", "csi\\u009B31m"},         // C1 controls as characters
        {"nel\xC2\x85", "nel\\u0085"},
        {"raw\x9B\xFF", "raw\\x9B\\xFF"},               // bytes that are not UTF-8
        {"cut\xE2\x98", "cut\\xE2\\x98"},               // a sequence cut short
        {"overlong\xC0\xAF", "overlong\\xC0\\xAF"},
        {"surrogate\xED\xA0\x80", "surrogate\\xED\\xA0\\x80"},
        {std::string_view("nul\0x", 5), "nul\\x00x"},
    };
    // The message prints the expected text, not the input, whose escape sequences would act on the
    // terminal showing the failure.
    for (const Row& r : ROWS) EXPECT_EQ(visible_text(r.text), r.shown) << r.shown;
}

}  // namespace
}  // namespace orbalix
