// Random tables through nutrdat's dump as CSV and back through build: the table that comes
// back is the same, byte for byte, whatever its names hold, apart from the bytes after a
// name's zero byte (which the dump cannot show and the build writes as zeros).
//
// The input is the table's bytes, repeated to fill 51,102. Values that check would refuse
// (negative, not a number, infinite, more than 100 g per 100 g) are made into ones it
// accepts, keeping their low bits, so that every table tried is one whose values are sound.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "build.h"
#include "check.h"
#include "csv_reader.h"
#include "data/food_record.h"
#include "dump.h"
#include "mapping.h"
#include "value_columns.h"

namespace {

using orbalix::FOOD_COUNT;
using orbalix::FOOD_RECORD_SIZE;

constexpr std::size_t NAME_SIZE = 50;

void check(bool holds) {
    if (!holds) std::abort();
}

bool accepted(float v, int column) {
    if (!std::isfinite(v) || v < 0.0f) return false;
    const auto& value = orbalix::value_column(column);
    return orbalix::convert_unit(v, value.base_unit, orbalix::MassUnit::G) <=
           orbalix::MOST_GRAMS_PER_100_G;
}

// A sound value from the bits of any: the sign dropped, then anything too big folded below
// 100 (0x42C80000 is 100.0f).
float made_sound(std::uint32_t bits) {
    bits &= 0x7FFFFFFFu;
    if (bits >= 0x42C80000u) bits %= 0x42C80000u;
    float v = 0.0f;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string table(static_cast<std::size_t>(orbalix::FOOD_FILE_SIZE), '\0');
    for (std::size_t i = 0; i < table.size(); ++i) table[i] = static_cast<char>(data[i % size]);

    std::string expected = table;
    for (int n = 0; n < FOOD_COUNT; ++n) {
        char* record = expected.data() + static_cast<std::size_t>(n) * FOOD_RECORD_SIZE;
        const void* zero = std::memchr(record, 0, NAME_SIZE);
        if (zero != nullptr) {
            char* end = static_cast<char*>(const_cast<void*>(zero));
            std::memset(end, 0, NAME_SIZE - static_cast<std::size_t>(end - record));
        }
        for (int k = 1; k <= orbalix::NUTRIENT_COUNT; ++k) {
            char* at = record + NAME_SIZE + static_cast<std::size_t>(k - 1) * sizeof(float);
            float v = 0.0f;
            std::memcpy(&v, at, sizeof v);
            if (accepted(v, k)) continue;
            std::uint32_t bits = 0;
            std::memcpy(&bits, at, sizeof bits);
            v = made_sound(bits);
            check(accepted(v, k));
            std::memcpy(at, &v, sizeof v);
            std::memcpy(table.data() + (at - expected.data()), &v, sizeof v);
        }
    }

    const std::string csv = orbalix::dump_food_table(table, true);
    orbalix::TextSource source(csv);
    const orbalix::BuildResult built =
        orbalix::build_food_table(source, orbalix::dump_mapping(), orbalix::Selection{},
                                  orbalix::Implausible::REFUSED);
    check(built.ok);
    check(built.table == expected);
    return 0;
}
