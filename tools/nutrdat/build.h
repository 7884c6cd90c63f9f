#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "csv_reader.h"
#include "data/food_record.h"
#include "mapping.h"

namespace orbalix {

// One line of a selection list: a food's code or name.
struct SelectionEntry {
    std::string text;
    int line = 0;
};

// Which rows of a source with more than 501 foods go into the table.
struct Selection {
    enum class Kind { NONE, FIRST, LISTED } kind = Kind::NONE;
    std::vector<SelectionEntry> entries;  // LISTED: codes or names, in the table's order
    std::string name;                     // LISTED: the list's file, for messages
};

// A finished table, or why there is none; warnings and notes either way.
struct BuildResult {
    bool ok = false;
    std::string table;                  // FOOD_FILE_SIZE bytes when ok
    std::string error;                  // why nothing was built, a line for each reason
    std::vector<std::string> warnings;  // names changed, values changed in storing, names
                                        // and an order the search cannot fully reach
    std::vector<std::string> notes;     // missing values per column, taken as 0
};

// Which values a build takes besides those check calls sound.
enum class Implausible {
    REFUSED,  // more than 100 g of a nutrient per 100 g (see implausible_amount) stops it
    ALLOWED,  // such values are stored as given
};

// Why value v of nutrient k (1..13, in the table's unit) cannot be stored: negative, beyond
// single precision, or implausible unless allowed; empty when it can.
[[nodiscard]] std::string value_fault(int k, double v, Implausible implausible);

// Turns a food-composition CSV, read as a stream, into the bytes of a food table: each value
// from its mapped columns converted to the table's unit, missing ones as 0; values that no
// table can hold (negative, beyond single precision) refused, and implausible ones unless
// allowed. Names and order as the mapping says (see Mapping). Exactly 501 foods must come
// out: a source with more needs a selection, one with fewer is refused.
[[nodiscard]] BuildResult build_food_table(ByteSource& csv, const Mapping& mapping,
                                           const Selection& selection, Implausible implausible);

// The foods of a CSV, at most 501, as records in the order of its rows, with the line each
// starts on; result holds the warnings, notes or the error (result.table stays empty).
struct FoodRows {
    std::vector<FoodRecord> records;
    std::vector<int> lines;
    BuildResult result;
};
[[nodiscard]] FoodRows read_food_rows(ByteSource& csv, const Mapping& mapping,
                                      Implausible implausible);

// The entries of a selection file: one code or name a line, blanks around it trimmed,
// blank lines and lines starting with # skipped, a leading UTF-8 byte-order mark dropped.
[[nodiscard]] std::vector<SelectionEntry> parse_selection(std::string_view text);

// Reads one decimal number: an optional sign, digits with an optional point, an optional
// exponent; nothing else (no hexadecimal, no "inf" or "nan", no blanks inside).
[[nodiscard]] bool parse_decimal(std::string_view text, double& value);

}  // namespace orbalix
