/*
 * Checks the CSV reader on texts held in memory, and checks that csv_field writes fields the
 * reader gives back unchanged. parse_csv runs the reader in the order it needs: the header first,
 * then rows until none comes, then the error, which tells a normal end from a fault. The tests
 * compare whole error messages, so their wording and line numbers are fixed here too.
 */
#include "csv_reader.h"
#include "data/csv_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orbalix {
namespace {

using Fields = std::vector<std::string>;

// A CSV text read to its end: the header, the rows and why reading stopped.
struct CsvResult {
    bool ok = false;
    struct {
        Fields header;
        std::vector<CsvRow> rows;
    } table;
    std::string error;
};

// Rows read before a fault stay in the table, so a caller looks at ok before it trusts the rows to
// be complete.
CsvResult parse_csv(std::string_view text) {
    TextSource source(text);
    CsvReader reader(source);
    CsvResult result;
    if (reader.read_header()) {
        result.table.header = reader.header();
        for (CsvRow row; reader.next(row);) result.table.rows.push_back(row);
    }
    // A false from read_header or next can mean a fault or simply the end; the text of the error
    // tells them apart, and an empty one means success.
    result.error = reader.error();
    result.ok = result.error.empty();
    return result;
}

TEST(ParseCsv, ReadsQuotedFieldsLineEndsAndMarks) {
    struct Row {
        std::string_view text;
        Fields second_row;  // the fields of the first data row
    };
    static const Row ROWS[] = {
        {"a,b\n1,2\n", {"1", "2"}},
        {"a,b\r\n1,2\r\n", {"1", "2"}},                              // CR LF
        {"a,b\n\"x, y\",2", {"x, y", "2"}},                          // comma inside quotes, no final line end
        {"a,b\n\"say \"\"hi\"\"\",2\n", {"say \"hi\"", "2"}},        // doubled quotes
        {"a,b\n\"two\nlines\",2\n", {"two\nlines", "2"}},            // line end inside quotes
        {"a,b\n,\n", {"", ""}},                                      // empty fields
        {"\xEF\xBB\xBF" "a,b\n\n1,2\n\n", {"1", "2"}},               // byte-order mark, blank lines
        {"a,b\n\"\",\"\"\n", {"", ""}},                              // empty quoted fields
    };
    for (const Row& r : ROWS) {
        const CsvResult result = parse_csv(r.text);
        ASSERT_TRUE(result.ok) << r.text << ": " << result.error;
        EXPECT_EQ(result.table.header, (Fields{"a", "b"})) << r.text;
        // Exactly one row also shows that blank lines are skipped and that a final line end does
        // not begin another row.
        ASSERT_EQ(result.table.rows.size(), 1u) << r.text;
        EXPECT_EQ(result.table.rows[0].fields, r.second_row) << r.text;
    }
}

TEST(ParseCsv, CountsLinesAcrossQuotedLineEnds) {
    const CsvResult result = parse_csv("a\n\"1\n2\"\n3\n");
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.table.rows.size(), 2u);
    EXPECT_EQ(result.table.rows[0].line, 2);
    EXPECT_EQ(result.table.rows[1].line, 4);
}

TEST(ParseCsv, RefusesBrokenTextWithTheLine) {
    struct Row {
        std::string_view text, error;
    };
    static constexpr Row ROWS[] = {
        {"", "no header line"},
        {"a,b\n1,2\n\"open,2\n", "line 3: a quoted field is not closed"},
        {"a,b\n1,2,3\n", "line 2: 3 fields, the header has 2"},
        {"a,b\n\"x\"y,2\n", "line 2: text after the closing quote of a field"},
        {"a,b\nx\"y,2\n", "line 2: a quote inside a field that is not quoted"},
        // An open quote is reported where it opened, however far the text runs on.
        {"a,b\n1,\"two\nlines\"\n3,\"open\n4,5\n6,7\n", "line 4: a quoted field is not closed"},
        // ... also where a later field's opening quote closes it.
        {"a,b\n1,2\n3,\"open\n4,\"x\"\n", "line 3: a quoted field runs on to line 4, where text "
                                         "follows its closing quote"},
        {"\xEF\xBB" "a,b\n", "line 1: a broken byte-order mark at the start"},
    };
    for (const Row& r : ROWS) {
        const CsvResult result = parse_csv(r.text);
        EXPECT_FALSE(result.ok) << r.text;
        EXPECT_EQ(result.error, r.error) << r.text;
    }
}

TEST(ParseCsv, RefusesFieldsAndRowsBeyondTheirLimits) {
    const std::string long_field(CSV_FIELD_LIMIT + 1, 'x');
    // Commas alone make every field empty, so this row passes its own limit without any field
    // coming near the field limit. That is reported ahead of the field count, which does not match
    // the header either.
    const std::string wide_row(CSV_ROW_LIMIT + 1, ',');
    struct Row {
        std::string text, error;
    };
    // The limits are spelt out in the messages, so changing either constant fails here. The last
    // text is one run of zero bytes with no line end, which shows that the header is held to the
    // field limit too.
    const Row ROWS[] = {
        {"a\n" + long_field + "\n", "line 2: a field longer than 65536 bytes"},
        {"a\n\"" + long_field + "\"\n", "line 2: a field longer than 65536 bytes"},
        {"a\n" + wide_row + "\n", "line 2: a row longer than 1048576 bytes"},
        {std::string(CSV_FIELD_LIMIT + 1, '\0'), "line 1: a field longer than 65536 bytes"},
    };
    for (const Row& r : ROWS) EXPECT_EQ(parse_csv(r.text).error, r.error);
    // Exactly at the limit a field is read.
    const CsvResult at_limit = parse_csv("a\n" + std::string(CSV_FIELD_LIMIT, 'x') + "\n");
    ASSERT_TRUE(at_limit.ok) << at_limit.error;
    EXPECT_EQ(at_limit.table.rows.at(0).fields.at(0).size(), CSV_FIELD_LIMIT);
}

TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    EXPECT_EQ(csv_field("BUTTER,SALTED"), "\"BUTTER,SALTED\"");
    // The quote inside is doubled and the whole is wrapped in quotes, so one quote becomes four in
    // all.
    EXPECT_EQ(csv_field("5\" PIE"), "\"5\"\" PIE\"");
    EXPECT_EQ(csv_field(" EDGE"), "\" EDGE\"");
    EXPECT_EQ(csv_field("PLAIN NAME"), "PLAIN NAME");
    // Each field is written and read back. The second column keeps the line from being blank when
    // the field is empty, since blank lines are skipped.
    for (const std::string_view field : {"a,b", "say \"x\"", "two\nlines", " lead", ""}) {
        const CsvResult back = parse_csv("h,g\n" + csv_field(field) + ",x\n");
        ASSERT_TRUE(back.ok) << field;
        ASSERT_EQ(back.table.rows.size(), 1u) << field;
        EXPECT_EQ(back.table.rows[0].fields[0], field);
    }
}

}  // namespace
}  // namespace orbalix
