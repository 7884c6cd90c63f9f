#include "terminal_codec/escape_sequence.h"

#include <algorithm>
#include <string_view>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "terminal_codec/pc_keys.h"

namespace orbalix {
namespace {

// Modifier fields carry 1 + a bit set; Caps Lock and Num Lock change nothing here.
constexpr std::uint32_t SHIFT = 1;
constexpr std::uint32_t ALT = 2;
constexpr std::uint32_t CTRL = 4;
constexpr std::uint32_t LOCKS = 64 | 128;
constexpr std::uint32_t RELEASE_EVENT = 3;

// The keyboard protocol's own numbers for keypad keys and the other keys it names.
constexpr std::uint32_t KP_FIRST_TEXT = 57399;  // KP_0 ... KP_ADD, in the order of KP_TEXT
constexpr std::string_view KP_TEXT = "0123456789./*-+";
constexpr std::uint32_t KP_ENTER = 57414;
constexpr std::uint32_t KP_EQUAL = 57415;
constexpr std::uint32_t KP_SEPARATOR = 57416;
constexpr std::uint32_t KP_FIRST_MOVE = 57417;  // KP_LEFT ... KP_DELETE, in the order of KP_MOVES
constexpr std::uint8_t KP_MOVES[] = {SCAN_LEFT, SCAN_RIGHT, SCAN_UP,  SCAN_DOWN, SCAN_PGUP,
                                     SCAN_PGDN, SCAN_HOME,  SCAN_END, SCAN_INS,  SCAN_DEL};
constexpr std::uint32_t PRIVATE_USE_FIRST = 57344;
constexpr std::uint32_t PRIVATE_USE_LAST = 63743;

// A key without text, and whether the PC hands it over unchanged when Shift is held.
struct FunctionKey {
    KeyStroke stroke;
    bool same_with_shift;
};

constexpr FunctionKey grey_key(std::uint8_t scan) { return {{0, scan}, true}; }
constexpr FunctionKey f_key(int number) {
    return {{0, static_cast<std::uint8_t>(SCAN_F1 + number - 1)}, false};
}

std::uint32_t modifier_bits(std::uint32_t field_value) {
    return field_value <= 1 ? 0 : (field_value - 1) & ~LOCKS;
}

std::optional<KeyStroke> with_modifiers(std::optional<FunctionKey> key, std::uint32_t bits) {
    if (!key) return std::nullopt;
    if (bits == 0 || (bits == SHIFT && key->same_with_shift)) return key->stroke;
    return std::nullopt;
}

// CSI letter and SS3 letter: cursor keys, Home, End and F1..F4.
std::optional<FunctionKey> letter_key(char final_byte) {
    switch (final_byte) {
        case 'A': return grey_key(SCAN_UP);
        case 'B': return grey_key(SCAN_DOWN);
        case 'C': return grey_key(SCAN_RIGHT);
        case 'D': return grey_key(SCAN_LEFT);
        case 'H': return grey_key(SCAN_HOME);
        case 'F': return grey_key(SCAN_END);
        case 'P': return f_key(1);
        case 'Q': return f_key(2);
        case 'R': return f_key(3);
        case 'S': return f_key(4);
        default: return std::nullopt;
    }
}

// SS3 keys of the numeric keypad in application mode: ESC O p..y are 0..9, n is '.', M is
// Enter. Where the dialect says the keypad sends its Num Lock off keys, p..y and n are those
// keys instead: Ins, End, Down, PgDn, Left, (5: none), Right, Home, Up, PgUp, and Del.
std::optional<FunctionKey> keypad_application_key(char final_byte, KeyDialect dialect) {
    constexpr std::string_view FINALS = "jklmnopqrstuvwxyX";
    constexpr std::string_view TEXT = "*+,-./0123456789=";
    constexpr std::string_view MOVE_FINALS = "npqrstuvwxy";
    constexpr std::uint8_t MOVES[] = {SCAN_DEL,  SCAN_INS,  SCAN_END,   SCAN_DOWN,
                                      SCAN_PGDN, SCAN_LEFT, 0,          SCAN_RIGHT,
                                      SCAN_HOME, SCAN_UP,   SCAN_PGUP};
    if (final_byte == 'M') return FunctionKey{ENTER_KEY, true};
    if (const std::size_t move = MOVE_FINALS.find(final_byte);
        dialect.keypad_moves && move != std::string_view::npos) {
        if (MOVES[move] == 0) return std::nullopt;
        return grey_key(MOVES[move]);
    }
    const std::size_t at = FINALS.find(final_byte);
    if (at == std::string_view::npos) return std::nullopt;
    return FunctionKey{character_key(static_cast<std::uint8_t>(TEXT[at])), false};
}

// CSI number ~: the editing and paging keys (1/7 Home and 4/8 End, as the Linux console,
// tmux, screen and rxvt send them) and F1..F10; F11 and F12 (23, 24) are not PC BIOS keys.
std::optional<FunctionKey> tilde_key(std::uint32_t number) {
    switch (number) {
        case 1:
        case 7: return grey_key(SCAN_HOME);
        case 2: return grey_key(SCAN_INS);
        case 3: return grey_key(SCAN_DEL);
        case 4:
        case 8: return grey_key(SCAN_END);
        case 5: return grey_key(SCAN_PGUP);
        case 6: return grey_key(SCAN_PGDN);
        default: break;
    }
    if (number >= 11 && number <= 15) return f_key(static_cast<int>(number - 10));
    if (number >= 17 && number <= 21) return f_key(static_cast<int>(number - 11));
    return std::nullopt;
}

// A text key given by its code point, with modifiers: Shift upper-cases a letter, Ctrl makes
// a control character, Alt the PC's Alt combination.
std::optional<KeyStroke> text_key(std::uint32_t code, std::uint32_t bits) {
    if (code < 0x20 || code == 0x7F) return std::nullopt;
    if (bits == 0) {
        if (code < 0x7F) return character_key(static_cast<std::uint8_t>(code));
        const std::optional<std::uint8_t> b = unicode_to_cp437(static_cast<char32_t>(code));
        if (!b) return std::nullopt;
        return KeyStroke{*b, 0};
    }
    if (bits == SHIFT) {
        if (code >= 'a' && code <= 'z') return character_key(static_cast<std::uint8_t>(code - 0x20));
        return std::nullopt;
    }
    if ((bits & ~SHIFT) == CTRL) return control_key(code);
    if ((bits & ~SHIFT) == ALT) return alt_key(code);
    return std::nullopt;
}

// CSI code ; modifiers u: a key given by its Unicode code point or by the protocol's number.
std::optional<KeyStroke> codepoint_key(std::uint32_t code, std::uint32_t modifiers,
                                       std::uint32_t event) {
    if (event == RELEASE_EVENT) return std::nullopt;
    const std::uint32_t bits = modifier_bits(modifiers);
    switch (code) {
        case 27: return with_modifiers(FunctionKey{ESC_KEY, true}, bits);
        case 13: return with_modifiers(FunctionKey{ENTER_KEY, true}, bits);
        case 9: return with_modifiers(FunctionKey{TAB_KEY, false}, bits);
        case 8:
        case 127: return with_modifiers(FunctionKey{BACKSPACE_KEY, true}, bits);
        case KP_ENTER: return with_modifiers(FunctionKey{ENTER_KEY, true}, bits);
        case KP_EQUAL: return text_key('=', bits);
        case KP_SEPARATOR: return text_key(',', bits);
        default: break;
    }
    if (code >= KP_FIRST_TEXT && code < KP_FIRST_TEXT + KP_TEXT.size())
        return text_key(static_cast<std::uint8_t>(KP_TEXT[code - KP_FIRST_TEXT]), bits);
    if (code >= KP_FIRST_MOVE && code < KP_FIRST_MOVE + std::size(KP_MOVES))
        return with_modifiers(grey_key(KP_MOVES[code - KP_FIRST_MOVE]), bits);
    if (code >= PRIVATE_USE_FIRST && code <= PRIVATE_USE_LAST) return std::nullopt;
    return text_key(code, bits);
}

}  // namespace

void EscapeSequence::begin(char introducer) { *this = EscapeSequence{}; introducer_ = introducer; }

void EscapeSequence::collect(std::uint8_t byte) {
    any_byte_ = true;
    if (malformed_) return;
    if (byte < 0x30) {
        has_intermediate_ = true;
        return;
    }
    if (has_intermediate_) {
        malformed_ = true;  // a parameter byte after an intermediate
        return;
    }
    if (byte >= 0x3C) {
        if (field_count_ == 0 && private_marker_ == 0) {
            private_marker_ = static_cast<char>(byte);
        } else {
            malformed_ = true;
        }
        return;
    }
    if (field_count_ == 0) field_count_ = 1;
    if (byte == ';') {
        if (field_count_ == MAX_FIELDS) {
            malformed_ = true;
            return;
        }
        ++field_count_;
        sub_index_ = 0;
    } else if (byte == ':') {
        if (sub_index_ + 1 == MAX_SUBFIELDS) {
            malformed_ = true;
            return;
        }
        ++sub_index_;
    } else {
        std::uint32_t& value = fields_[field_count_ - 1][sub_index_];
        value = std::min(value * 10 + (byte - std::uint32_t{'0'}), VALUE_CAP);
    }
}

void EscapeSequence::finish(std::uint8_t byte) {
    any_byte_ = true;
    final_byte_ = static_cast<char>(byte);
}

std::uint32_t EscapeSequence::field(std::size_t index, std::size_t sub) const {
    if (index >= field_count_ || sub >= MAX_SUBFIELDS) return 0;
    return fields_[index][sub];
}

bool is_keyboard_protocol_reply(const EscapeSequence& seq) {
    return seq.introducer() == '[' && seq.private_marker() == '?' && !seq.has_intermediate() &&
           seq.final_byte() == 'u';
}

std::optional<KeyStroke> key_of_sequence(const EscapeSequence& seq, KeyDialect dialect) {
    const char final_byte = seq.final_byte();
    if (seq.malformed() || final_byte == 0 || seq.private_marker() != 0 || seq.has_intermediate())
        return std::nullopt;
    if (seq.introducer() == 'O') {
        // Old xterms put the modifier before the final byte: ESC O 5 P.
        if (seq.field_count() > 1) return std::nullopt;
        std::optional<FunctionKey> key = letter_key(final_byte);
        if (!key) key = keypad_application_key(final_byte, dialect);
        return with_modifiers(key, modifier_bits(seq.field(0)));
    }
    if (seq.field(1, 1) == RELEASE_EVENT) return std::nullopt;
    if (final_byte == 'u') {
        if (seq.field_count() > 3) return std::nullopt;
        return codepoint_key(seq.field(0), seq.field(1), seq.field(1, 1));
    }
    if (final_byte == '~') {
        // CSI 27 ; modifiers ; code ~ is the xterm form of a modified text key.
        if (seq.field_count() == 3 && seq.field(0) == 27)
            return codepoint_key(seq.field(2), seq.field(1), 0);
        if (seq.field_count() > 2) return std::nullopt;
        return with_modifiers(tilde_key(seq.field(0)), modifier_bits(seq.field(1)));
    }
    // CSI 1 ; modifiers letter; CSI row ; column R is a cursor position report, not F3.
    if (seq.field_count() > 2 || seq.field(0) > 1) return std::nullopt;
    if (final_byte == 'R' && seq.field_count() == 2) return std::nullopt;
    if (final_byte == 'P' && seq.field_count() == 0 && dialect.csi_p_is_delete)
        return grey_key(SCAN_DEL).stroke;
    return with_modifiers(letter_key(final_byte), modifier_bits(seq.field(1)));
}

}  // namespace orbalix
