#pragma once

#include <array>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "console/screen.h"

namespace orbalix {

// A whole expected screen, written readably: 25 rows of 80 UTF-8 glyphs, and 25 rows of
// attributes as runs of hex values ("7F*22 4E*11 7F*47"; a run without "*n" is one cell).
struct ScreenFixture {
    std::array<std::string_view, 25> glyphs;
    std::array<std::string_view, 25> attributes;
};

// The attributes of one row in the run notation of ScreenFixture.
[[nodiscard]] std::string attribute_runs(const Screen& screen, int row);

// The whole screen in fixture notation, for writing a new fixture from what is shown.
[[nodiscard]] std::string describe_screen(const Screen& screen);

// Compares every cell; on failure names each differing row and column with what was
// expected and what was shown.
[[nodiscard]] testing::AssertionResult screen_matches(const Screen& screen,
                                                      const ScreenFixture& expected);

// Compares the glyphs of rows first..last only.
[[nodiscard]] testing::AssertionResult rows_match(const Screen& screen, int first_row,
                                                  std::initializer_list<std::string_view> glyphs);

}  // namespace orbalix
