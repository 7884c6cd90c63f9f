#include "csv_reader.h"

#include "formatted.h"

namespace orbalix {
namespace {

class CsvParser {
public:
    explicit CsvParser(std::string_view text) : text_(text) {
        if (text_.starts_with("\xEF\xBB\xBF")) text_.remove_prefix(3);
    }

    // Reads the next record into row; false at the end of the text or on an error.
    bool next(CsvRow& row) {
        row.fields.clear();
        while (at_ < text_.size() && is_line_end()) skip_line_end();
        if (at_ >= text_.size()) return false;
        row.line = line_;
        for (;;) {
            std::string field;
            if (!read_field(field)) return false;
            row.fields.push_back(std::move(field));
            if (at_ >= text_.size()) return true;
            if (text_[at_] == ',') {
                ++at_;
                continue;
            }
            skip_line_end();
            return true;
        }
    }

    [[nodiscard]] const std::string& error() const { return error_; }

private:
    bool is_line_end() const {
        return text_[at_] == '\n' || (text_[at_] == '\r' && at_ + 1 < text_.size() &&
                                      text_[at_ + 1] == '\n');
    }
    void skip_line_end() {
        if (text_[at_] == '\r') ++at_;
        ++at_;
        ++line_;
    }

    bool read_field(std::string& field) {
        if (at_ < text_.size() && text_[at_] == '"') return read_quoted(field);
        while (at_ < text_.size() && text_[at_] != ',' && !is_line_end()) {
            if (text_[at_] == '"') return fail("a quote inside a field that is not quoted");
            field += text_[at_++];
        }
        return true;
    }

    bool read_quoted(std::string& field) {
        const int opened = line_;
        ++at_;
        for (;;) {
            if (at_ >= text_.size()) {
                line_ = opened;
                return fail("a quoted field is not closed");
            }
            const char c = text_[at_++];
            if (c == '\n') ++line_;
            if (c != '"') {
                field += c;
            } else if (at_ < text_.size() && text_[at_] == '"') {
                field += '"';
                ++at_;
            } else {
                break;
            }
        }
        if (at_ < text_.size() && text_[at_] != ',' && !is_line_end())
            return fail("text after the closing quote of a field");
        return true;
    }

    bool fail(const char* what) {
        error_ = formatted("line %d: %s", line_, what);
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    std::string error_;
};

}  // namespace

CsvResult parse_csv(std::string_view text) {
    CsvResult result;
    CsvParser parser(text);
    CsvRow row;
    if (!parser.next(row)) {
        result.error = parser.error().empty() ? "no header line" : parser.error();
        return result;
    }
    result.table.header = std::move(row.fields);
    while (parser.next(row)) {
        if (row.fields.size() != result.table.header.size()) {
            result.error = formatted("line %d: %zu fields, the header has %zu", row.line,
                                     row.fields.size(), result.table.header.size());
            return result;
        }
        result.table.rows.push_back(row);
    }
    if (!parser.error().empty()) {
        result.error = parser.error();
        return result;
    }
    result.ok = true;
    return result;
}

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

}  // namespace orbalix
