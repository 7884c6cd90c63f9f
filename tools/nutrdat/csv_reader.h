#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orbalix {

// One record of a CSV text: its fields and the line it starts on.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

// A CSV text: the header row and the data rows, each with as many fields as the header.
struct CsvTable {
    std::vector<std::string> header;
    std::vector<CsvRow> rows;
};

// A parsed table, or the reason the text is not one ("line 7: ...").
struct CsvResult {
    bool ok = false;
    CsvTable table;
    std::string error;
};

// Parses comma-separated text: fields in double quotes may hold commas, line ends and doubled
// quotes; lines end in LF or CR LF; a leading UTF-8 byte-order mark and blank lines are
// skipped. A row whose field count differs from the header's is an error.
[[nodiscard]] CsvResult parse_csv(std::string_view text);

// The field quoted for CSV when it holds a comma, a quote, a line end or edge blanks.
[[nodiscard]] std::string csv_field(std::string_view field);

}  // namespace orbalix
