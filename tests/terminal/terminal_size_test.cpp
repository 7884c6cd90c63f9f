/*
 * Checks which terminal sizes can hold the screen, and how the notice for a terminal that is too
 * small is broken into rows.
 */
#include "terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <regex>
#include <vector>

namespace orbalix {
namespace {

TEST(ScreenFits, AtLeastEightyByTwentyFiveOrAnUnknownSize) {
    struct Row {
        int columns, rows;
        bool fits;
    };
    // 0 by 0 stands for an unknown size and is accepted; a single zero, as in 0 by 30, is refused
    // as too narrow.
    static constexpr Row ROWS[] = {{80, 25, true},  {79, 25, false}, {80, 24, false},
                                   {200, 60, true}, {0, 0, true},    {0, 30, false}};
    for (const Row& r : ROWS)
        EXPECT_EQ(screen_fits({r.columns, r.rows}), r.fits) << r.columns << " x " << r.rows;
}

// The notice's lines, by the row each is written to.
std::vector<std::string> notice_lines(TerminalSize size) {
    std::string out;
    compose_size_notice(size, out);
    std::vector<std::string> lines;
    // Matches a move to column 1 of a row, then the text up to the next ESC. Rows must come as 1,
    // 2, 3 without a gap.
    const std::regex line{"\x1b\\[(\\d+);1H([^\x1b]*)"};
    for (auto it = std::sregex_iterator(out.begin(), out.end(), line); it != std::sregex_iterator();
         ++it) {
        EXPECT_EQ(std::stoul((*it)[1]), lines.size() + 1);
        lines.push_back((*it)[2]);
    }
    return lines;
}

TEST(SizeNotice, WrapsAtBlanksKeepsSizesWholeAndStopsAtTheLastRow) {
    struct Row {
        int columns, rows;
        std::vector<std::string> lines;
    };
    // At 40 columns "80" alone would still fit after "at least" (36 + 3 = 39), but the size moves
    // down whole.
    const Row rows[] = {
        {79, 25, {"ORBALIX needs a terminal of at least 80 x 25; this one is 79 x 25."}},
        {40, 3, {"ORBALIX needs a terminal of at least", "80 x 25; this one is 40 x 3."}},
        {45, 3, {"ORBALIX needs a terminal of at least 80 x 25;", "this one is 45 x 3."}},
        {20, 2, {"ORBALIX needs a", "terminal of at least"}},
        {6, 2, {"ORBALI", "X"}},
    };
    for (const Row& r : rows) EXPECT_EQ(notice_lines({r.columns, r.rows}), r.lines) << r.columns;
}

}  // namespace
}  // namespace orbalix
