/*
 * Turns a stream of bytes into CSV records with one byte of look-ahead. peek refills the buffer
 * and shows the next byte, take consumes it, read_field stops just before the comma, line end or
 * end of text that closes a field, and read_record takes that delimiter and puts the fields
 * together. read_header must run before next, which holds each row to the header's field count.
 * The first error is kept in error_, so a false result with an empty error means the end of the
 * text.
 */
#include "csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "formatted.h"

namespace orbalix {

long TextSource::read(char* buffer, std::size_t size) {
    const std::size_t n = std::min(size, text_.size());
    std::memcpy(buffer, text_.data(), n);
    text_.remove_prefix(n);
    return static_cast<long>(n);
}

// The result is a byte as 0..255, or -1 at the end; without the cast to unsigned char a byte 0xFF
// would look like the end where char is signed. A read error also gives -1 and sets ended_, so the
// source is not asked again.
int CsvReader::peek() {
    if (at_ == size_ && !ended_) {
        long n = 0;
        do n = source_.read(buffer_, sizeof buffer_);
        while (n < 0 && errno == EINTR);
        if (n < 0 && error_.empty())
            error_ = formatted("line %d: cannot read: %s", line_, std::strerror(errno));
        at_ = 0;
        size_ = n > 0 ? static_cast<std::size_t>(n) : 0;
        ended_ = n <= 0;
    }
    return at_ < size_ ? static_cast<unsigned char>(buffer_[at_]) : -1;
}

int CsvReader::take() {
    const int c = peek();
    if (c >= 0) ++at_;
    return c;
}

bool CsvReader::fail(int line, const char* what) {
    if (error_.empty()) error_ = formatted("line %d: %s", line, what);
    return false;
}

bool CsvReader::read_field(std::string& field, std::size_t& row_bytes) {
    // The limits are tested before the byte is stored, so a field never holds more than
    // CSV_FIELD_LIMIT bytes. row_bytes counts across the fields of one record, and read_record
    // adds the commas.
    const auto grow = [&](char c) {
        if (field.size() >= CSV_FIELD_LIMIT)
            return fail(line_, formatted("a field longer than %zu bytes", CSV_FIELD_LIMIT).c_str());
        if (++row_bytes > CSV_ROW_LIMIT)
            return fail(line_, formatted("a row longer than %zu bytes", CSV_ROW_LIMIT).c_str());
        field += c;
        return true;
    };
    if (peek() != '"') {
        for (int c = peek(); c >= 0 && c != ',' && c != '\n'; c = peek()) {
            if (c == '"') return fail(line_, "a quote inside a field that is not quoted");
            if (!grow(static_cast<char>(take()))) return false;
        }
        // The CR of a CR LF line end is not part of the field.
        if (!field.empty() && field.back() == '\r' && peek() == '\n') field.pop_back();
        return error_.empty();
    }
    // line_ moves on with each line end inside the quotes, so the opening line is kept for
    // messages.
    const int opened = line_;
    take();
    for (;;) {
        const int c = take();
        if (c < 0) return error_.empty() ? fail(opened, "a quoted field is not closed") : false;
        if (c == '"') {
            // A quote followed by another is one quote of the text: "a""b" gives a"b. Any other
            // byte after it ends the field.
            if (peek() != '"') break;
            take();
        }
        if (c == '\n') ++line_;
        if (!grow(static_cast<char>(c))) return false;
    }
    const auto text_after_quote = [&] {
        // A field that ran on over line ends is most often a quote left open, closed only
        // by the opening quote of a later field: the line it opened on is named first.
        if (opened == line_) return fail(line_, "text after the closing quote of a field");
        return fail(opened, formatted("a quoted field runs on to line %d, where text follows "
                                      "its closing quote", line_).c_str());
    };
    if (peek() == '\r') {
        take();
        if (peek() != '\n') return text_after_quote();
    }
    const int after = peek();
    if (after >= 0 && after != ',' && after != '\n') return text_after_quote();
    return error_.empty();
}

bool CsvReader::read_record(CsvRow& row) {
    if (!started_) {
        started_ = true;
        // A byte-order mark is skipped where it is whole; a part of one is text.
        if (peek() == 0xEF) {
            static constexpr std::string_view MARK = "\xEF\xBB\xBF";
            std::string part;
            while (part.size() < MARK.size() && peek() == static_cast<unsigned char>(MARK[part.size()]))
                part += static_cast<char>(take());
            if (part != MARK) return fail(line_, "a broken byte-order mark at the start");
        }
    }
    for (;;) {
        row.fields.clear();
        // The end of the text means no record only here, before a field has begun: "a," without a
        // line end still gives two fields, the second empty.
        if (peek() < 0) return false;
        row.line = line_;
        std::size_t row_bytes = 0;
        bool quoted = false;
        for (;;) {
            std::string field;
            quoted = peek() == '"';
            if (!read_field(field, row_bytes)) return false;
            row.fields.push_back(std::move(field));
            const int c = take();
            if (c != ',') {
                if (c == '\n') ++line_;
                break;
            }
            if (++row_bytes > CSV_ROW_LIMIT)
                return fail(line_, formatted("a row longer than %zu bytes", CSV_ROW_LIMIT).c_str());
        }
        // A blank line is a record of one empty field without quotes: skipped.
        const bool blank = row.fields.size() == 1 && row.fields[0].empty() && !quoted;
        if (!blank) return true;
    }
}

bool CsvReader::read_header() {
    CsvRow row;
    if (!read_record(row)) {
        if (error_.empty()) error_ = "no header line";
        return false;
    }
    header_ = std::move(row.fields);
    return true;
}

bool CsvReader::next(CsvRow& row) {
    if (!read_record(row)) return false;
    if (row.fields.size() != header_.size())
        return fail(row.line, formatted("%zu fields, the header has %zu", row.fields.size(),
                                        header_.size()).c_str());
    return true;
}

}  // namespace orbalix
