#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "mapping.h"

namespace orbalix {

// Which rows of a source with more than 501 foods go into the table.
struct Selection {
    enum class Kind { NONE, FIRST, LISTED } kind = Kind::NONE;
    std::vector<std::string> entries;  // LISTED: codes or names, one per entry
};

// A finished table, or why there is none; warnings and notes either way.
struct BuildResult {
    bool ok = false;
    std::string table;                  // FOOD_FILE_SIZE bytes when ok
    std::string error;                  // why nothing was built
    std::vector<std::string> warnings;  // names changed, names longer than the list shows
    std::vector<std::string> notes;     // missing values per column, taken as 0
};

// Turns a food-composition CSV into the bytes of a food table: each value from its mapped
// columns converted to the table's unit, missing ones as 0, names upper-cased, cut to the
// field, made unique and sorted. Exactly 501 foods must come out: a source with more needs a
// selection, one with fewer is refused.
[[nodiscard]] BuildResult build_food_table(std::string_view csv_text, const Mapping& mapping,
                                           const Selection& selection);

// The entries of a selection file: one code or name a line, blanks around it trimmed,
// blank lines and lines starting with # skipped.
[[nodiscard]] std::vector<std::string> parse_selection(std::string_view text);

}  // namespace orbalix
