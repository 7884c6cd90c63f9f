/*
 * Writes a food table as text, either as CSV or in aligned columns. dump_food_table counts the
 * whole records and hands the bytes to one of two writers, which copy each record into a
 * FoodRecord and read its name and values from there. Both take their column heads from
 * VALUE_COLUMNS but the values by number from 1, so the order of VALUE_COLUMNS must be that of the
 * nutrient numbers.
 */
#include "dump.h"

#include <cstring>

#include "data/csv_text.h"
#include "data/food_record.h"
#include "food_names.h"
#include "formatted.h"
#include "value_columns.h"

namespace orbalix {
namespace {

// The characters of a UTF-8 text: its bytes less the continuation bytes.
std::size_t characters(std::string_view utf8) {
    std::size_t n = 0;
    // Bytes of the form 10xxxxxx continue a character: of C3 A9 only C3 is counted, giving 1.
    for (const char c : utf8) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

std::string blanks_to(std::string_view utf8, std::size_t width) {
    const std::size_t n = characters(utf8);
    return std::string(n < width ? width - n : 0, ' ');
}

std::string csv_dump(std::string_view bytes, int count) {
    std::string out = "number,name";
    for (const ValueColumn& column : VALUE_COLUMNS) (out += ',') += column.key;
    out += '\n';
    FoodRecord record;
    for (int n = 1; n <= count; ++n) {
        std::memcpy(record.bytes.data(), bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
        out += formatted("%d,", n);
        out += csv_text_field(food_name_to_utf8(record.name()));
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            out += formatted(",%.9g", static_cast<double>(record.value(k)));
        out += '\n';
    }
    return out;
}

std::string readable_dump(std::string_view bytes, int count) {
    constexpr std::size_t NAME_WIDTH = FOOD_NAME_SIZE;
    constexpr std::size_t VALUE_WIDTH = 14;
    std::string out = "  No  Name";
    // The head so far is 10 characters and is padded to 56: the 50 of a name after the 6 that "%4d
    // " takes.
    out += blanks_to(out, NAME_WIDTH + 6);
    for (const ValueColumn& column : VALUE_COLUMNS) {
        // Heads are set to the right in 15 columns, the width of " %14.4g".
        std::string head(column.key);
        (head += ' ') += unit_name(column.base_unit);
        (out += blanks_to(head, VALUE_WIDTH + 1)) += head;
    }
    out += '\n';
    FoodRecord record;
    for (int n = 1; n <= count; ++n) {
        std::memcpy(record.bytes.data(), bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
        out += formatted("%4d  ", n);
        const std::string name = food_name_to_utf8(record.name());
        (out += name) += blanks_to(name, NAME_WIDTH);
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            out += formatted(" %14.4g", static_cast<double>(record.value(k)));
        out += '\n';
    }
    return out;
}

}  // namespace

std::string dump_food_table(std::string_view bytes, bool as_csv) {
    const int count = static_cast<int>(bytes.size() / FOOD_RECORD_SIZE);
    return as_csv ? csv_dump(bytes, count) : readable_dump(bytes, count);
}

}  // namespace orbalix
