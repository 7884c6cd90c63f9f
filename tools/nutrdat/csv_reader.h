#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orbalix {

// The most bytes a CSV field, and a whole record, may hold: a food's row is far shorter,
// and a text without line ends or commas is no table (nor may it fill memory).
inline constexpr std::size_t CSV_FIELD_LIMIT = 64 * 1024;
inline constexpr std::size_t CSV_ROW_LIMIT = 1024 * 1024;

// Where a reader takes its bytes from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to size bytes into buffer: how many, 0 at the end, -1 on an error (errno tells).
    virtual long read(char* buffer, std::size_t size) = 0;
};

// The bytes of a text held in memory.
class TextSource final : public ByteSource {
public:
    explicit TextSource(std::string_view text) : text_(text) {}
    long read(char* buffer, std::size_t size) override;

private:
    std::string_view text_;
};

// One record of a CSV text: its fields and the line it starts on.
struct CsvRow {
    int line = 0;
    std::vector<std::string> fields;
};

// Reads comma-separated text as a stream, one record at a time: fields in double quotes may
// hold commas, line ends and doubled quotes; lines end in LF or CR LF; a leading UTF-8
// byte-order mark and blank lines are skipped. Every data row must have as many fields as
// the header. Fields and records longer than the limits above are refused.
class CsvReader {
public:
    explicit CsvReader(ByteSource& source) : source_(source) {}

    // Reads the header; false when the text has none or it is broken.
    bool read_header();
    [[nodiscard]] const std::vector<std::string>& header() const { return header_; }

    // Reads the next data row; false at the end of the text or on an error.
    bool next(CsvRow& row);

    // Why reading stopped ("line 7: ..."); empty when it reached the end of the text.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    int peek();
    int take();
    bool read_record(CsvRow& row);
    bool read_field(std::string& field, std::size_t& row_bytes);
    bool fail(int line, const char* what);

    ByteSource& source_;
    char buffer_[65536];
    std::size_t at_ = 0, size_ = 0;
    bool ended_ = false, started_ = false;
    int line_ = 1;
    std::vector<std::string> header_;
    std::string error_;
};

}  // namespace orbalix
