#include "terminal_codec/key_decoder.h"

#include <algorithm>
#include <utility>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "terminal_codec/pc_keys.h"

namespace orbalix {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint8_t BEL = 0x07;
constexpr std::uint8_t CAN = 0x18;
constexpr std::uint8_t SUB = 0x1A;
constexpr int MOUSE_REPORT_BYTES = 3;

bool is_printable_ascii(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x7E; }

}  // namespace

void KeyDecoder::feed(const std::uint8_t* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) step(bytes[i]);
    // New bytes restart the wait of whatever is still incomplete.
    if (count > 0) pending_stamped_ = false;
}

std::optional<KeyStroke> KeyDecoder::next(std::int64_t now_ms) {
    if (queue_size_ == 0 && state_ != State::GROUND) {
        if (!pending_stamped_) {
            pending_stamped_ = true;
            pending_since_ms_ = now_ms;
        }
        if (now_ms - pending_since_ms_ >= ESC_WAIT_MS) resolve_pending();
    }
    if (queue_size_ == 0) return std::nullopt;
    const KeyStroke key = queue_[queue_head_];
    queue_head_ = (queue_head_ + 1) % QUEUE_CAPACITY;
    --queue_size_;
    return key;
}

int KeyDecoder::wait_ms(std::int64_t now_ms) const {
    if (queue_size_ > 0) return 0;
    if (state_ == State::GROUND) return -1;
    if (!pending_stamped_) return ESC_WAIT_MS;
    const std::int64_t left = pending_since_ms_ + ESC_WAIT_MS - now_ms;
    return static_cast<int>(std::clamp<std::int64_t>(left, 0, ESC_WAIT_MS));
}

std::string_view KeyDecoder::kitty_enable_sequence() { return "\x1B[>1u\x1B[?u"; }

std::string_view KeyDecoder::kitty_disable_sequence() { return "\x1B[<u"; }

void KeyDecoder::step(std::uint8_t byte) {
    switch (state_) {
        case State::GROUND: ground(byte); return;
        case State::ESCAPE: escape(byte); return;
        case State::SEQUENCE: sequence(byte); return;
        case State::UTF8: utf8(byte); return;
        case State::LINUX_FUNCTION:
            state_ = State::GROUND;
            if (byte >= 'A' && byte <= 'E') {
                push(KeyStroke{0, static_cast<std::uint8_t>(SCAN_F1 + (byte - 'A'))});
            } else if (!is_printable_ascii(byte)) {
                ground(byte);
            }
            return;
        case State::MOUSE:
            // Report bytes are 32 and up; anything below breaks the report.
            if (byte < 0x20) {
                state_ = State::GROUND;
                ground(byte);
            } else if (--bytes_left_ == 0) {
                state_ = State::GROUND;
            }
            return;
        case State::STRING:
            string_introducer_ = 0;
            if (byte == ESC) {
                state_ = State::ESCAPE;  // ESC \ ends the string; the \ is then dropped
            } else if (byte == BEL || byte == CAN || byte == SUB) {
                state_ = State::GROUND;
            }
            return;
    }
}

void KeyDecoder::ground(std::uint8_t byte) {
    if (byte == ESC) {
        state_ = State::ESCAPE;
    } else if (byte == '\r' || byte == '\n') {
        push(ENTER_KEY);
    } else if (byte == 0x08 || byte == 0x7F) {
        push(BACKSPACE_KEY);
    } else if (byte == '\t') {
        push(TAB_KEY);
    } else if (byte == 0) {
        // Ctrl+Space or Ctrl+2: the PC gives character 0 with a scan code nothing here uses.
    } else if (byte < 0x20) {
        push(KeyStroke{byte, pc_scan_of(byte | 0x40u)});
    } else if (byte < 0x80) {
        push(character_key(byte));
    } else if (byte >= 0xC2 && byte <= 0xF4) {
        const int extra = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : 1;
        utf8_code_ = byte & (0x3Fu >> extra);
        utf8_minimum_ = extra == 3 ? 0x10000 : extra == 2 ? 0x800 : 0x80;
        bytes_left_ = extra;
        state_ = State::UTF8;
    }
    // Any other byte (a stray continuation byte, C0/C1 leads, F5..FF) is broken UTF-8.
}

void KeyDecoder::escape(std::uint8_t byte) {
    state_ = State::GROUND;
    if (byte == ESC) {
        push(ESC_KEY);  // ESC ESC: the first one was the Esc key
        state_ = State::ESCAPE;
    } else if (byte == '[' || byte == 'O') {
        sequence_.begin(static_cast<char>(byte));
        state_ = State::SEQUENCE;
    } else if (byte == ']' || byte == '_' || byte == '^') {
        state_ = State::STRING;
    } else if (byte == 'P' || byte == 'X') {
        // DCS and SOS, such as a terminal's version reply: swallowed whole like the others.
        string_introducer_ = byte;
        state_ = State::STRING;
    } else if (is_printable_ascii(byte)) {
        push(alt_key(byte));
    } else if (byte >= 0x80) {
        ground(byte);  // Alt does nothing to a character beyond ASCII
    }
    // ESC before a control byte or DEL is Alt with Enter, Tab, Backspace...: not used here.
}

void KeyDecoder::sequence(std::uint8_t byte) {
    if (byte >= 0x20 && byte <= 0x3F) {
        sequence_.collect(byte);
    } else if (byte >= 0x40 && byte <= 0x7E) {
        sequence_.finish(byte);
        state_ = State::GROUND;
        dispatch_sequence();
    } else {
        // A control byte, DEL or a byte beyond ASCII cannot belong to the sequence: the
        // broken sequence is dropped and the byte taken on its own.
        state_ = State::GROUND;
        ground(byte);
    }
}

void KeyDecoder::dispatch_sequence() {
    const EscapeSequence& seq = sequence_;
    const bool plain_csi = seq.introducer() == '[' && seq.field_count() == 0 &&
                           seq.private_marker() == 0 && !seq.has_intermediate();
    if (plain_csi && seq.final_byte() == '[') {
        state_ = State::LINUX_FUNCTION;
    } else if (plain_csi && seq.final_byte() == 'M') {
        state_ = State::MOUSE;
        bytes_left_ = MOUSE_REPORT_BYTES;
    } else if (is_keyboard_protocol_reply(seq)) {
        kitty_ = true;
    } else if (is_cursor_report(seq)) {
        cursor_report_ = CursorReport{seq.field(0), seq.field(1)};
    } else {
        push(key_of_sequence(seq, kitty_ ? KeyDialect{} : dialect_));
    }
}

std::optional<CursorReport> KeyDecoder::take_cursor_report() {
    return std::exchange(cursor_report_, std::nullopt);
}

void KeyDecoder::utf8(std::uint8_t byte) {
    if ((byte & 0xC0) != 0x80) {
        state_ = State::GROUND;  // the character broke off: drop it, take this byte anew
        ground(byte);
        return;
    }
    utf8_code_ = (utf8_code_ << 6) | (byte & 0x3Fu);
    if (--bytes_left_ > 0) return;
    state_ = State::GROUND;
    const bool overlong = utf8_code_ < utf8_minimum_;
    const bool surrogate = utf8_code_ >= 0xD800 && utf8_code_ <= 0xDFFF;
    if (overlong || surrogate || utf8_code_ > 0x10FFFF) return;
    const std::optional<std::uint8_t> b = unicode_to_cp437(static_cast<char32_t>(utf8_code_));
    if (b) push(KeyStroke{*b, 0});
}

void KeyDecoder::resolve_pending() {
    if (state_ == State::ESCAPE) {
        push(ESC_KEY);
    } else if (state_ == State::SEQUENCE && sequence_.introducer() == 'O' && sequence_.empty()) {
        push(alt_key('O'));  // ESC O with nothing after it was Alt+Shift+O
    } else if (state_ == State::STRING && string_introducer_ != 0) {
        push(alt_key(string_introducer_));  // the same for ESC P and ESC X
    }
    string_introducer_ = 0;
    state_ = State::GROUND;
}

void KeyDecoder::push(std::optional<KeyStroke> key) {
    if (!key || queue_size_ == QUEUE_CAPACITY) return;
    queue_[(queue_head_ + queue_size_) % QUEUE_CAPACITY] = *key;
    ++queue_size_;
}

}  // namespace orbalix
