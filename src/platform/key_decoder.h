#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/platform.h"

namespace orbalix {

inline constexpr int ESC_WAIT_MS = 25;

// Temporary stand-in until the real key decoder lands: characters, F1..F10 as CSI n ~.
class KeyDecoder {
public:
    // Takes raw bytes.
    void feed(const std::uint8_t* bytes, std::size_t count);
    // The next keystroke, if one is ready.
    [[nodiscard]] std::optional<KeyStroke> next(std::int64_t now_ms);
    // Milliseconds until a pending ESC resolves, -1 when none.
    [[nodiscard]] int wait_ms(std::int64_t now_ms) const;
    // Never.
    [[nodiscard]] bool kitty_protocol() const { return false; }
    // Push flags and query.
    [[nodiscard]] static std::string_view kitty_enable_sequence() { return "\x1b[>1u\x1b[?u"; }
    // Pop.
    [[nodiscard]] static std::string_view kitty_disable_sequence() { return "\x1b[<u"; }

private:
    std::uint8_t bytes_[4096]{};
    std::size_t head_ = 0;
    std::size_t tail_ = 0;
    std::int64_t esc_at_ = 0;
};

}  // namespace orbalix
