#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// A field as RFC 4180 writes it: in double quotes, with each quote doubled, when it holds a
// comma, a quote, a CR or an LF, or a blank at either edge (so that no reader trims it);
// otherwise as it is.
[[nodiscard]] std::string csv_field(std::string_view field);

// A text for a CSV that a spreadsheet opens: one that a spreadsheet would take for a formula
// (beginning with =, +, -, @, a tab or a CR) is written after an apostrophe, the mark that
// makes a spreadsheet show a cell as text, and so is one that begins with an apostrophe
// itself, so that text_from_csv_value gives every text back; then quoted as csv_field.
[[nodiscard]] std::string csv_text_field(std::string_view text);

// The text that csv_text_field wrote, from the field's value as a CSV reader returns it
// (quotes already undone): an apostrophe before one of the marks above, or before another
// apostrophe, is dropped; any other value is the text itself.
[[nodiscard]] std::string_view text_from_csv_value(std::string_view value);

}  // namespace orbalix
