/*
 * Reads a weight digit by digit, keeping the value, the digit count and the cells on the screen in
 * step, until Enter, Esc or the fifth digit ends it.
 */
#include "entry/weight_entry.h"

namespace orbalix {
namespace {

constexpr int WEIGHT_ROW = 9;
constexpr int FIRST_DIGIT_COLUMN = 20;
constexpr int MAX_DIGITS = 5;
constexpr int MAX_WEIGHT = 32767;  // the largest weight a meal entry holds

}  // namespace

std::int16_t enter_weight(Session& session) {
    Console& con = session.console;
    set_attribute(con, WHITE_ON_BLUE);
    int digits = 0;
    int value = 0;
    for (;;) {
        const int column = FIRST_DIGIT_COLUMN + digits;
        set_cursor_shape(con, con.saved_cursor_shape);
        move_cursor(con, column, WEIGHT_ROW);
        const KeyCode key = read_key(con);
        if (key >= '0' && key <= '9') {
            const int longer = value * 10 + (key - '0');
            // Tested before anything changes: after 3276 an 8 would make 32768 and is refused,
            // while a 7 gives 32767.
            if (longer > MAX_WEIGHT) {
                beep_refusal(con, REJECTED_KEY_CUE);
                continue;
            }
            value = longer;
            put_cell(con, column, WEIGHT_ROW, WHITE_ON_BLUE, static_cast<std::uint8_t>(key));
            // Leading zeros count as digits, so 00012 returns 12 at once.
            if (++digits == MAX_DIGITS) return static_cast<std::int16_t>(value);
        } else if (key == KEY_BACKSPACE) {
            // With no digits, column - 1 would lie outside the field.
            if (digits == 0) continue;
            value /= 10;
            --digits;
            put_cell(con, column - 1, WEIGHT_ROW, WHITE_ON_BLUE, ' ');
        } else if (key == KEY_ENTER) {
            // Enter on an empty field is ignored; a weight of 0 must be typed.
            if (digits > 0) return static_cast<std::int16_t>(value);
        } else if (key == KEY_ESC) {
            return WEIGHT_ABANDONED;
        } else {
            beep_refusal(con, REJECTED_KEY_CUE);
        }
    }
}

}  // namespace orbalix
