// Random bytes into the key decoder, cut into reads at random points with the clock moving
// between them, once for a plain terminal and once in st's dialect. Every keystroke that comes
// out must be one a PC BIOS could hand over, and once the bytes stop, nothing may stay pending
// past the Esc wait.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "terminal_codec/key_decoder.h"

namespace {

using orbalix::KeyStroke;

// The scan codes that come with character 0: F1..F10, the grey keys, Alt+letter, Alt+digit.
bool is_extended_scan(std::uint8_t scan) {
    if (scan >= 0x3B && scan <= 0x44) return true;
    switch (scan) {
        case 0x47: case 0x48: case 0x49: case 0x4B: case 0x4D:
        case 0x4F: case 0x50: case 0x51: case 0x52: case 0x53: return true;
        default: break;
    }
    return (scan >= 0x10 && scan <= 0x19) || (scan >= 0x1E && scan <= 0x26) ||
           (scan >= 0x2C && scan <= 0x32) || (scan >= 0x78 && scan <= 0x81);
}

// A key with a character carries no scan code or one of the main keyboard block (up to the
// space bar, 0x39).
bool is_bios_keystroke(const KeyStroke& key) {
    if (key.character == 0) return is_extended_scan(key.scan);
    return key.scan <= 0x39;
}

void check(bool holds) {
    if (!holds) std::abort();
}

void drain(orbalix::KeyDecoder& decoder, std::int64_t now_ms) {
    while (const auto key = decoder.next(now_ms)) check(is_bios_keystroke(*key));
}

void decode(const std::uint8_t* data, std::size_t size, orbalix::KeyDialect dialect) {
    orbalix::KeyDecoder decoder{dialect};
    std::int64_t now_ms = 0;
    // Each read: one byte gives its length (1..16) and how far the clock moves before it
    // (0..31 ms), then that many bytes follow.
    std::size_t at = 0;
    while (at < size) {
        const std::uint8_t control = data[at++];
        const std::size_t length = std::min<std::size_t>((control & 0x0F) + 1u, size - at);
        now_ms += control >> 3;
        decoder.feed(data + at, length);
        at += length;
        drain(decoder, now_ms);
        const int wait = decoder.wait_ms(now_ms);
        check(wait >= -1 && wait <= orbalix::ESC_WAIT_MS);
    }
    drain(decoder, now_ms);
    drain(decoder, now_ms + orbalix::ESC_WAIT_MS);
    check(decoder.wait_ms(now_ms + orbalix::ESC_WAIT_MS) == -1);
    check(!decoder.next(now_ms + 10 * orbalix::ESC_WAIT_MS));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    decode(data, size, {});
    decode(data, size, {.csi_p_is_delete = true, .keypad_moves = true});
    return 0;
}
