#include "dump.h"

#include <cstring>

#include "csv_reader.h"
#include "data/food_record.h"
#include "food_names.h"
#include "formatted.h"
#include "value_columns.h"

namespace orbalix {
namespace {

// The UTF-8 name padded with blanks to width characters.
std::string padded(const std::string& utf8, std::size_t characters, std::size_t width) {
    return utf8 + std::string(characters < width ? width - characters : 0, ' ');
}

std::string csv_dump(std::string_view bytes, int count) {
    std::string out = "number,name";
    for (const ValueColumn& column : VALUE_COLUMNS) (out += ',') += column.key;
    out += '\n';
    FoodRecord record;
    for (int n = 1; n <= count; ++n) {
        std::memcpy(record.bytes.data(), bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
        out += formatted("%d,", n);
        out += csv_field(food_name_to_utf8(record.name()));
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            out += formatted(",%.9g", static_cast<double>(record.value(k)));
        out += '\n';
    }
    return out;
}

std::string readable_dump(std::string_view bytes, int count) {
    constexpr std::size_t NAME_WIDTH = FOOD_NAME_SIZE;
    std::string out = padded("  No  Name", 10, NAME_WIDTH + 5);
    for (const ValueColumn& column : VALUE_COLUMNS) {
        const std::string head = formatted("%.*s %.*s", static_cast<int>(column.key.size()),
                                           column.key.data(),
                                           static_cast<int>(unit_name(column.base_unit).size()),
                                           unit_name(column.base_unit).data());
        out += formatted(" %14s", head.c_str());
    }
    out += '\n';
    FoodRecord record;
    for (int n = 1; n <= count; ++n) {
        std::memcpy(record.bytes.data(), bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
        out += formatted("%4d  ", n);
        out += padded(food_name_to_utf8(record.name()), record.name().size(), NAME_WIDTH);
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
