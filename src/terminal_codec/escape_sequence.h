#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "console/platform.h"
#include "terminal_codec/terminal_capabilities.h"

namespace orbalix {

// One control sequence from the terminal, CSI (ESC [) or SS3 (ESC O), collected byte by byte
// by the generic grammar: an optional private marker (< = > ?), numeric fields separated by
// ';' with sub-fields separated by ':', intermediate bytes, and a final byte.
class EscapeSequence {
public:
    // Fields and sub-fields held; a sequence with more is malformed (no key needs more).
    static constexpr std::size_t MAX_FIELDS = 4;
    static constexpr std::size_t MAX_SUBFIELDS = 3;
    // Numbers are held up to this value; larger ones name nothing a keyboard sends.
    static constexpr std::uint32_t VALUE_CAP = 1'000'000;

    // Forgets what was collected and starts a sequence after ESC introducer ('[' or 'O').
    void begin(char introducer);
    // Takes one parameter byte (0x30..0x3F) or intermediate byte (0x20..0x2F).
    void collect(std::uint8_t byte);
    // Takes the final byte (0x40..0x7E); the sequence is then complete.
    void finish(std::uint8_t byte);

    // '[' for CSI, 'O' for SS3.
    [[nodiscard]] char introducer() const { return introducer_; }
    // The private marker that opened the fields, or 0.
    [[nodiscard]] char private_marker() const { return private_marker_; }
    // Whether intermediate bytes came between the fields and the final byte.
    [[nodiscard]] bool has_intermediate() const { return has_intermediate_; }
    // The final byte, 0 while the sequence is incomplete.
    [[nodiscard]] char final_byte() const { return final_byte_; }
    // The number of fields written (0 for none at all).
    [[nodiscard]] std::size_t field_count() const { return field_count_; }
    // A field's value or sub-field, 0 when it was left empty or not written.
    [[nodiscard]] std::uint32_t field(std::size_t index, std::size_t sub = 0) const;
    // Whether the bytes broke the grammar or overflowed the fields held.
    [[nodiscard]] bool malformed() const { return malformed_; }
    // Whether nothing but the introducer has arrived yet.
    [[nodiscard]] bool empty() const { return !any_byte_; }

private:
    std::array<std::array<std::uint32_t, MAX_SUBFIELDS>, MAX_FIELDS> fields_{};
    std::size_t field_count_ = 0;
    std::size_t sub_index_ = 0;
    char introducer_ = '[';
    char private_marker_ = 0;
    char final_byte_ = 0;
    bool has_intermediate_ = false;
    bool malformed_ = false;
    bool any_byte_ = false;
};

// Whether the sequence is the terminal's answer to the keyboard protocol query (CSI ? flags u).
[[nodiscard]] bool is_keyboard_protocol_reply(const EscapeSequence& seq);
// Whether the sequence is a cursor position report (CSI row ; column R), the answer to CSI 6 n.
[[nodiscard]] bool is_cursor_report(const EscapeSequence& seq);

// The keystroke a complete sequence stands for, or nothing for a sequence that is no key a
// PC would hand over: terminal replies, focus and mouse reports, paste markers, F11, F12,
// unknown or malformed sequences, key releases, and keys with modifiers that the PC would
// report as a different key (Ctrl or Alt with a function, cursor or paging key; Shift with a
// function key). Shift with a cursor, paging, editing, Enter, Backspace or Esc key gives the
// key itself, as the PC's grey keys do. The dialect settles the sequences that terminals
// send for different keys.
[[nodiscard]] std::optional<KeyStroke> key_of_sequence(const EscapeSequence& seq,
                                                       KeyDialect dialect = {});

}  // namespace orbalix
