#include "session_fuzz_platform.h"

#include <cstdlib>
#include <string_view>

#include "console/cp437.h"
#include "console/key_codes.h"
#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {
namespace {

// Bytes from here on are followed by a raw keystroke: any character and scan code.
constexpr std::uint8_t RAW_KEY_MARK = 0xF0;

// The key a byte of the input stands for: the control bytes below name the keys without a
// character, every other byte is the key of that character. A seed can so be written as
// text: "BR\r150\r\x03" is B, R, Enter, 1, 5, 0, Enter, F3.
KeyCode key_for(std::uint8_t byte) {
    switch (byte) {
        case 0x01: return KEY_F1;
        case 0x02: return KEY_UP;
        case 0x03: return KEY_F3;
        case 0x04: return KEY_DOWN;
        case 0x05: return KEY_F5;
        case 0x06: return KEY_PGUP;
        case 0x07: return KEY_PGDN;
        case 0x0E: return KEY_DEL;
        case 0x0F: return KEY_F8;
        case 0x10: return KEY_F10;
        default: return byte;
    }
}

KeyStroke stroke_for(KeyCode key) {
    if (key >= 0x100) return KeyStroke{0, static_cast<std::uint8_t>(key - 0x100)};
    return KeyStroke{static_cast<std::uint8_t>(key), 0};
}

void check(bool holds) {
    if (!holds) std::abort();
}

// The meal list without gaps: foods 1..501 with their weights in slots 1..count, every
// other slot empty, and next_slot the slot after the last entry, never past 50.
void check_meal(const Meal& meal) {
    check(meal.slots[0] == MealEntry{});
    const int count = entry_count(meal.slots);
    for (int slot = 1; slot <= MEAL_CAPACITY; ++slot) {
        const MealEntry& entry = meal.slots[static_cast<std::size_t>(slot)];
        if (slot <= count)
            check(entry.food >= 1 && entry.food <= FOOD_COUNT && entry.grams >= 0);
        else
            check(entry == MealEntry{});
    }
    check(meal.next_slot >= 1 && meal.next_slot <= MEAL_CAPACITY);
    check(meal.next_slot == (count < MEAL_CAPACITY ? count + 1 : MEAL_CAPACITY));
}

// The entry number an analysis page shows on its food line, or -1 where the screen is no
// analysis page. The page rests on an entry that exists, or on 0 once the list is empty.
int shown_position(const Screen& screen) {
    if (screen.bytes_at(25, 3, 31) != "│      ORBALIX  ANALYSIS      │"_cp437) return -1;
    if (screen.bytes_at(7, 7, 11) == " T O T A L ") return -1;
    const std::string line = screen.bytes_at(13, 7, 14);
    check(line[0] == ' ');
    int position = 0;
    std::size_t at = 1;
    for (; at < line.size() && line[at] >= '0' && line[at] <= '9'; ++at)
        position = position * 10 + (line[at] - '0');
    check(at > 1 && at <= 3);
    check(std::string_view(line).substr(at, 9) == " _______ ");
    return position;
}

}  // namespace

SessionFuzzPlatform::SessionFuzzPlatform(FuzzBytes& input, int fault_every, bool printer_opens)
    : input_(input), fault_every_(fault_every), printer_opens_(printer_opens) {}

void SessionFuzzPlatform::present(const Screen& screen) {
    check(screen.cursor_column >= 1 && screen.cursor_column <= SCREEN_COLUMNS);
    check(screen.cursor_row >= 1 && screen.cursor_row <= SCREEN_ROWS);
    last_frame_ = screen;
}

void SessionFuzzPlatform::check_session() const {
    if (session_ == nullptr) return;
    check_meal(session_->meal);
    const int position = shown_position(last_frame_);
    if (position < 0) return;
    const int count = entry_count(session_->meal.slots);
    check(position <= count);
    check((position == 0) == (count == 0));
}

KeyStroke SessionFuzzPlatform::wait_key() {
    check_session();
    const auto byte = input_.next();
    if (!byte) throw InputClosed("the fuzz input has run out");
    if (*byte < RAW_KEY_MARK) return stroke_for(key_for(*byte));
    const std::uint8_t character = input_.next_or(0);
    return KeyStroke{character, input_.next_or(0)};
}

void SessionFuzzPlatform::tone(int frequency_hz, int duration_ms) {
    check(frequency_hz > 0 && duration_ms > 0);
}

bool SessionFuzzPlatform::printer_open() {
    check(!printer_held_);
    printer_held_ = printer_opens_;
    return printer_opens_;
}

std::uint8_t SessionFuzzPlatform::printer_put(std::uint8_t byte) {
    static_cast<void>(byte);
    check(printer_held_);
    ++printed_;
    if (fault_every_ == 0 || printed_ % fault_every_ != 0) return 0x10;
    // A status from the input: half of them accept, the rest are any byte at all.
    const std::uint8_t status = input_.next_or(0x10);
    return (status & 0x80) != 0 ? std::uint8_t{0x10} : status;
}

void SessionFuzzPlatform::printer_close() {
    printer_held_ = false;
}

}  // namespace orbalix
