/*
 * Reads and writes names and values in place in a food's raw bytes. Shifts fix the values' byte
 * order as little-endian on any host; k is not checked.
 */
#include "data/food_record.h"

#include <algorithm>
#include <cstring>

#include "data/float_bits.h"

namespace orbalix {
namespace {

std::size_t value_offset(int k) {
    // k = 1 gives 50 and k = 13 gives 98, whose four bytes end the 102-byte record.
    return static_cast<std::size_t>(FOOD_NAME_SIZE + 4 * (k - 1));
}

}  // namespace

std::string_view FoodRecord::name() const {
    const auto* begin = bytes.data();
    const auto* end = std::find(begin, begin + FOOD_NAME_SIZE, std::uint8_t{0});
    return {reinterpret_cast<const char*>(begin), static_cast<std::size_t>(end - begin)};
}

float FoodRecord::value(int k) const {
    const std::size_t at = value_offset(k);
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[at]) |
                               static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
                               static_cast<std::uint32_t>(bytes[at + 2]) << 16 |
                               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    return float_from_bits(bits);
}

void FoodRecord::set_name(std::string_view name) {
    // Clearing first leaves no tail of a longer old name; name must not point into this record's
    // own field, which is wiped before the copy.
    std::fill(bytes.begin(), bytes.begin() + FOOD_NAME_SIZE, std::uint8_t{0});
    const std::size_t length = std::min(name.size(), static_cast<std::size_t>(FOOD_NAME_SIZE));
    std::memcpy(bytes.data(), name.data(), length);
}

void FoodRecord::set_value(int k, float v) {
    const auto bits = bits_of_float(v);
    const std::size_t at = value_offset(k);
    for (std::size_t i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

}  // namespace orbalix
