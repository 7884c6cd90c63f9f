// Random text into nutrdat's CSV reader, handed over in reads of random sizes. Every record
// that comes out has as many fields as the header, no field longer than the limit, and lines
// that only go forward; the records written back with csv_field read back the same. The same
// text then goes through build, which must end in a table or an error and never in between.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "build.h"
#include "csv_reader.h"
#include "data/csv_text.h"
#include "data/food_record.h"
#include "mapping.h"

namespace {

using orbalix::CsvReader;
using orbalix::CsvRow;

void check(bool holds) {
    if (!holds) std::abort();
}

// Hands over a text in reads of at most `most` bytes, as a pipe might.
class ChunkedSource final : public orbalix::ByteSource {
public:
    ChunkedSource(std::string_view text, std::size_t most) : text_(text), most_(most) {}
    long read(char* buffer, std::size_t size) override {
        const std::size_t n = std::min({size, most_, text_.size()});
        std::memcpy(buffer, text_.data(), n);
        text_.remove_prefix(n);
        return static_cast<long>(n);
    }

private:
    std::string_view text_;
    std::size_t most_;
};

struct Records {
    bool read_header = false;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

Records read_all(orbalix::ByteSource& source) {
    Records records;
    CsvReader reader(source);
    records.read_header = reader.read_header();
    if (!records.read_header) return records;
    records.header = reader.header();
    check(!records.header.empty());
    int last_line = 0;
    CsvRow row;
    while (reader.next(row)) {
        check(row.fields.size() == records.header.size());
        check(row.line > last_line);
        last_line = row.line;
        for (const std::string& field : row.fields) check(field.size() <= orbalix::CSV_FIELD_LIMIT);
        records.rows.push_back(row.fields);
    }
    return records;
}

std::string written(const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += ',';
        line += orbalix::csv_field(fields[i]);
    }
    return line + "\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t most = 1 + data[0] % 64;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    ChunkedSource source(text, most);
    const Records records = read_all(source);

    // Written back and read again: the same header and rows. A row of one empty field would
    // be a blank line, which the reader skips, so such texts are left out; the leading line
    // end keeps a byte-order mark at the start of a field from being taken for the text's.
    const bool one_empty = records.header.size() == 1 &&
                           (records.header[0].empty() ||
                            std::any_of(records.rows.begin(), records.rows.end(),
                                        [](const auto& r) { return r[0].empty(); }));
    if (records.read_header && !one_empty) {
        std::string again = "\n" + written(records.header);
        for (const auto& row : records.rows) again += written(row);
        ChunkedSource again_source(again, most);
        const Records reread = read_all(again_source);
        check(reread.read_header);
        check(reread.header == records.header);
        check(reread.rows == records.rows);
    }

    ChunkedSource build_source(text, most);
    orbalix::Selection first;
    first.kind = orbalix::Selection::Kind::FIRST;
    const orbalix::BuildResult built = orbalix::build_food_table(build_source, orbalix::dump_mapping(), first,
                                                                 orbalix::Implausible::ALLOWED);
    check(built.ok != !built.error.empty());
    check(built.ok ? built.table.size() == static_cast<std::size_t>(orbalix::FOOD_FILE_SIZE)
                   : built.table.empty());
    return 0;
}
