/*
 * Writes CSV fields and guards text that a spreadsheet would take for a formula, with a matching
 * way back. The mark is added before quoting, and a reader undoes the quotes before the mark is
 * dropped.
 */
#include "data/csv_text.h"

namespace orbalix {
namespace {

constexpr char TEXT_MARK = '\'';

bool starts_a_formula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r';
}

bool needs_text_mark(std::string_view text) {
    return !text.empty() && (starts_a_formula(text.front()) || text.front() == TEXT_MARK);
}

}  // namespace

std::string csv_field(std::string_view field) {
    const bool quoted = field.find_first_of(",\"\r\n") != std::string_view::npos ||
                        (!field.empty() && (field.front() == ' ' || field.back() == ' '));
    if (!quoted) return std::string(field);
    std::string out = "\"";
    for (const char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

std::string csv_text_field(std::string_view text) {
    if (!needs_text_mark(text)) return csv_field(text);
    std::string marked(1, TEXT_MARK);
    marked += text;
    // =A,B becomes "'=A,B", with the mark inside the quotes.
    return csv_field(marked);
}

std::string_view text_from_csv_value(std::string_view value) {
    // '-5 returns to -5, while 'abc keeps its apostrophe, since abc would not have been marked.
    if (value.size() >= 2 && value.front() == TEXT_MARK && needs_text_mark(value.substr(1)))
        value.remove_prefix(1);
    return value;
}

}  // namespace orbalix
