#pragma once

#include <cstdint>
#include <cstring>

namespace orbalix {

static_assert(sizeof(float) == sizeof(std::uint32_t), "a food value is a 4-byte IEEE float");

// The float whose IEEE 754 single-precision bits these are. A copy, not std::bit_cast, since
// not every C++ library we build with has it yet (the web build's does not).
[[nodiscard]] inline float float_from_bits(std::uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The IEEE 754 single-precision bits of value.
[[nodiscard]] inline std::uint32_t bits_of_float(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

}  // namespace orbalix
