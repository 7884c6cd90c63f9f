#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace orbalix {

inline constexpr int FOOD_COUNT = 501;
inline constexpr int FOOD_RECORD_SIZE = 102;
inline constexpr int FOOD_NAME_SIZE = 50;
inline constexpr int NUTRIENT_COUNT = 13;
inline constexpr int FOOD_FILE_SIZE = FOOD_COUNT * FOOD_RECORD_SIZE;

// One food as the data file holds it: a 50-byte name field, then thirteen little-endian IEEE
// single-precision values per 100 g. The raw bytes are kept, so memory and file agree.
struct FoodRecord {
    std::array<std::uint8_t, FOOD_RECORD_SIZE> bytes{};

    // The 50 bytes of the name field, zero bytes and what follows them included.
    [[nodiscard]] std::span<const std::uint8_t, FOOD_NAME_SIZE> name_field() const {
        return std::span<const std::uint8_t, FOOD_NAME_SIZE>(bytes.data(), FOOD_NAME_SIZE);
    }
    // The name: the field up to its first zero byte, or all 50 bytes.
    [[nodiscard]] std::string_view name() const;
    // Value k (1..13) per 100 g, exactly as stored.
    [[nodiscard]] float value(int k) const;

    // Writes the name, cut at 50 bytes, the rest of the field zero.
    void set_name(std::string_view name);
    // Writes value k (1..13) as a little-endian single.
    void set_value(int k, float v);
};

static_assert(sizeof(FoodRecord) == FOOD_RECORD_SIZE);

// The foods by food number: slot 0 stays all zero, slots 1..501 hold the file's records.
using FoodTable = std::array<FoodRecord, FOOD_COUNT + 1>;

}  // namespace orbalix
