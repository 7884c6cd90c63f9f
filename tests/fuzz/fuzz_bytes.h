#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orbalix {

// Reads a fuzz input front to back, one byte or one 16-bit number at a time.
class FuzzBytes {
public:
    FuzzBytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    // The next byte, or nothing once the input is used up.
    [[nodiscard]] std::optional<std::uint8_t> next() {
        if (at_ >= size_) return std::nullopt;
        return data_[at_++];
    }
    // The next byte, or fallback once the input is used up.
    [[nodiscard]] std::uint8_t next_or(std::uint8_t fallback) { return next().value_or(fallback); }
    // The next two bytes as a big-endian number, 0 where the input is used up.
    [[nodiscard]] unsigned next_u16() {
        const unsigned high = next_or(0);
        return high << 8 | next_or(0);
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace orbalix
