/*
 * Queues raw bytes in a fixed buffer and decodes keystrokes from its head, holding a lone ESC
 * until it times out as the Escape key. The times given to next and wait_ms must come from one
 * clock.
 */
#include "platform/key_decoder.h"

namespace orbalix {

void KeyDecoder::feed(const std::uint8_t* bytes, std::size_t count) {
    if (head_ == tail_) head_ = tail_ = 0;
    for (std::size_t i = 0; i < count && tail_ < sizeof bytes_; ++i) bytes_[tail_++] = bytes[i];
    // New bytes may complete a sequence, so the ESC wait starts afresh.
    esc_at_ = -1;
}

std::optional<KeyStroke> KeyDecoder::next(std::int64_t now_ms) {
    if (head_ == tail_) return std::nullopt;
    const std::uint8_t b = bytes_[head_];
    if (b != 0x1b) {
        ++head_;
        return KeyStroke{b == 0x7f ? std::uint8_t{8} : b, 0};
    }
    if (tail_ - head_ == 1) {
        if (esc_at_ < 0) esc_at_ = now_ms;
        if (now_ms - esc_at_ < ESC_WAIT_MS) return std::nullopt;
        ++head_;
        return KeyStroke{27, 1};
    }
    std::size_t end = head_ + 2;
    while (end < tail_ && (bytes_[end] < 0x40 || bytes_[end] > 0x7e)) ++end;
    // An unfinished sequence stays queued for the next feed.
    if (end >= tail_) return std::nullopt;
    int number = 0;
    for (std::size_t i = head_ + 2; i < end; ++i)
        if (bytes_[i] >= '0' && bytes_[i] <= '9') number = number * 10 + (bytes_[i] - '0');
    head_ = end + 1;
    // ESC [ 15 ~ gives number 15, found at k = 4, so the scan code is 0x3B + 4 = 0x3F.
    static constexpr int F[] = {11, 12, 13, 14, 15, 17, 18, 19, 20, 21};
    for (int k = 0; k < 10; ++k)
        if (number == F[k]) return KeyStroke{0, static_cast<std::uint8_t>(0x3B + k)};
    return next(now_ms);
}

int KeyDecoder::wait_ms(std::int64_t now_ms) const {
    if (tail_ - head_ != 1 || bytes_[head_] != 0x1b) return -1;
    if (esc_at_ < 0) return ESC_WAIT_MS;
    const auto left = ESC_WAIT_MS - (now_ms - esc_at_);
    return left < 0 ? 0 : static_cast<int>(left);
}

}  // namespace orbalix
