/*
 * Translates between a Screen and the readable fixture notation, in both directions, and reports
 * differences as gtest results. attribute_runs and describe_screen write the notation; expand_runs
 * reads it back for screen_matches. Rows and columns count from 1 on the screen and from 0 in the
 * fixture arrays, hence the - 1 in the lookups.
 */
#include "support/screen_fixture.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "console/cp437.h"

namespace orbalix {
namespace {

std::string hex(std::uint8_t b) {
    // Two hex digits and the terminating null.
    char text[3];
    std::snprintf(text, sizeof text, "%02X", b);
    return text;
}

// Expands the run notation into 80 attribute bytes; a malformed row gives fewer.
std::vector<int> expand_runs(std::string_view runs) {
    std::vector<int> out;
    std::istringstream in{std::string(runs)};
    std::string token;
    while (in >> token) {
        const auto star = token.find('*');
        // A token without a star, such as "0F", is taken whole, because substr with npos runs to
        // the end, and counts as one cell. "4E*11" gives value 0x4E eleven times.
        const int value = std::stoi(token.substr(0, star), nullptr, 16);
        const int count = star == std::string::npos ? 1 : std::stoi(token.substr(star + 1));
        out.insert(out.end(), static_cast<std::size_t>(count), value);
    }
    return out;
}

std::string cell_text(const Cell& cell) {
    std::ostringstream out;
    out << '\'' << cp437_to_utf8(cell.character) << "' " << hex(cell.attribute);
    return out.str();
}

}  // namespace

// Each run is stretched as far as the attribute stays the same, so a row has one shortest
// notation: 22 cells of 7F and one of 0F begin "7F*22 0F".
std::string attribute_runs(const Screen& screen, int row) {
    std::ostringstream out;
    int column = 1;
    while (column <= SCREEN_COLUMNS) {
        const std::uint8_t a = screen.at(column, row).attribute;
        int run = 1;
        while (column + run <= SCREEN_COLUMNS && screen.at(column + run, row).attribute == a) ++run;
        if (column > 1) out << ' ';
        out << hex(a);
        if (run > 1) out << '*' << run;
        column += run;
    }
    return out.str();
}

std::string describe_screen(const Screen& screen) {
    std::ostringstream out;
    for (int row = 1; row <= SCREEN_ROWS; ++row)
        out << '"' << screen.text_at(1, row, SCREEN_COLUMNS) << "\"  " << attribute_runs(screen, row)
            << '\n';
    return out.str();
}

testing::AssertionResult screen_matches(const Screen& screen, const ScreenFixture& expected) {
    std::ostringstream failures;
    int count = 0;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        // After the conversion one glyph is one byte, so size() counts cells; in UTF-8 a
        // box-drawing character takes three bytes.
        const std::string want = utf8_to_cp437(expected.glyphs[static_cast<std::size_t>(row - 1)]);
        const std::vector<int> attrs = expand_runs(expected.attributes[static_cast<std::size_t>(row - 1)]);
        // A row of the wrong length counts as one difference and is skipped, since the column loop
        // would otherwise index past its end.
        if (want.size() != SCREEN_COLUMNS || attrs.size() != SCREEN_COLUMNS) {
            failures << "row " << row << ": the fixture holds " << want.size() << " glyphs and "
                     << attrs.size() << " attributes, not 80\n";
            ++count;
            continue;
        }
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const Cell got = screen.at(column, row);
            const Cell wanted{static_cast<std::uint8_t>(want[static_cast<std::size_t>(column - 1)]),
                              static_cast<std::uint8_t>(attrs[static_cast<std::size_t>(column - 1)])};
            if (got == wanted) continue;
            // Every difference is counted, but only the first 20 are described, which keeps the
            // message readable when a whole screen is off.
            if (++count <= 20)
                failures << "row " << row << " column " << column << ": expected "
                         << cell_text(wanted) << ", got " << cell_text(got) << "\n";
        }
    }
    if (count == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << count << " cells differ\n"
                                       << failures.str() << "The screen shown:\n"
                                       << describe_screen(screen);
}

// The list sets how many rows are compared, starting at first_row. Each string must hold the full
// row width, trailing spaces included, as the row is read at SCREEN_COLUMNS cells.
testing::AssertionResult rows_match(const Screen& screen, int first_row,
                                    std::initializer_list<std::string_view> glyphs) {
    std::ostringstream failures;
    int row = first_row;
    for (const std::string_view want : glyphs) {
        const std::string got = screen.text_at(1, row, SCREEN_COLUMNS);
        if (got != want) failures << "row " << row << ":\n  expected \"" << want << "\"\n  got      \"" << got << "\"\n";
        ++row;
    }
    if (failures.str().empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << failures.str();
}

}  // namespace orbalix
