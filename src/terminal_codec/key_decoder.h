#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console/platform.h"
#include "terminal_codec/escape_sequence.h"

namespace orbalix {

// How long a lone ESC byte waits for the rest of a sequence before it counts as Esc.
inline constexpr int ESC_WAIT_MS = 25;

// Where the terminal said its cursor is, in answer to CSI 6 n (1-based).
struct CursorReport {
    std::uint32_t row = 0;
    std::uint32_t column = 0;
};

// Turns the bytes a terminal sends into keystrokes as the PC BIOS hands them over. Sequences
// (CSI, SS3, the Linux console's ESC [ [ A..E) are parsed by their grammar, so anything not
// known as a key is swallowed whole and never typed; UTF-8 characters become their code
// page 437 byte. Modified function, cursor and paging keys are dropped: on a PC they are other
// keys, which the program never acts on. Nothing is allocated: keys wait in a fixed queue.
class KeyDecoder {
public:
    // Keys waiting to be taken. Each byte makes at most one key, and both callers feed at
    // most 512 bytes at a time and take every key before they feed more, so none is lost;
    // keys beyond a full queue are dropped.
    static constexpr std::size_t QUEUE_CAPACITY = 512;

    // A decoder for a terminal of this dialect; under the kitty keyboard protocol the
    // protocol's own meanings hold instead.
    explicit KeyDecoder(KeyDialect dialect = {}) : dialect_{dialect} {}

    // Takes raw bytes read from the terminal, in order; split sequences are fine.
    void feed(const std::uint8_t* bytes, std::size_t count);
    // The next complete keystroke as the PC BIOS would hand it over, if one is ready at now_ms
    // (a monotonic clock in milliseconds): a lone ESC becomes Esc once ESC_WAIT_MS have passed
    // since it arrived with nothing after it. The wait starts at the first call after the
    // bytes were fed; an incomplete sequence left that long is dropped whole, except that
    // ESC O alone is Alt+O.
    [[nodiscard]] std::optional<KeyStroke> next(std::int64_t now_ms);
    // Milliseconds until a pending ESC resolves, or -1 when nothing is pending: the poll timeout.
    [[nodiscard]] int wait_ms(std::int64_t now_ms) const;
    // Whether a complete keystroke is waiting to be taken.
    [[nodiscard]] bool has_key() const { return queue_size_ > 0; }
    // The last cursor position report the terminal sent since the last call, if any; reports
    // are never keys.
    [[nodiscard]] std::optional<CursorReport> take_cursor_report();
    // Bytes that ask the terminal for the kitty protocol and enable it if supported: push
    // flags 1 (CSI > 1 u) and query (CSI ? u).
    [[nodiscard]] static std::string_view kitty_enable_sequence();
    // The bytes that switch the kitty protocol off again (CSI < u).
    [[nodiscard]] static std::string_view kitty_disable_sequence();

private:
    enum class State {
        GROUND,          // between keys
        ESCAPE,          // after ESC
        SEQUENCE,        // inside CSI or SS3
        LINUX_FUNCTION,  // after ESC [ [, waiting for A..E
        MOUSE,           // skipping the three bytes of a legacy mouse report
        STRING,          // inside a DCS, SOS, OSC, APC or PM string, until BEL or ESC
        UTF8,            // inside a multi-byte UTF-8 character
    };

    void step(std::uint8_t byte);
    void ground(std::uint8_t byte);
    void escape(std::uint8_t byte);
    void sequence(std::uint8_t byte);
    void utf8(std::uint8_t byte);
    void dispatch_sequence();
    void resolve_pending();
    void push(std::optional<KeyStroke> key);

    std::array<KeyStroke, QUEUE_CAPACITY> queue_{};
    std::size_t queue_head_ = 0;
    std::size_t queue_size_ = 0;
    State state_ = State::GROUND;
    EscapeSequence sequence_{};
    int bytes_left_ = 0;
    std::uint8_t string_introducer_ = 0;  // P or X while their string is still empty
    std::uint32_t utf8_code_ = 0;
    std::uint32_t utf8_minimum_ = 0;
    KeyDialect dialect_;
    // The terminal answered the kitty keyboard protocol query (CSI ? flags u): Esc then comes
    // as CSI 27 u and F1 as CSI P.
    bool kitty_ = false;
    std::optional<CursorReport> cursor_report_;
    bool pending_stamped_ = false;
    std::int64_t pending_since_ms_ = 0;
};

}  // namespace orbalix
