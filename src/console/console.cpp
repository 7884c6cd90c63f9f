/*
 * Keeps the drawn screen in memory: the writing functions change only con.screen, and the platform
 * is shown it just before a key wait, a bell or a tone. Running text passes through write_cell,
 * which advances the cursor and lets next_row wrap or scroll, while put_cell and
 * restore_screen_rect store cells directly. Key waits and refusal cues share con.type_ahead, which
 * must learn when the waiting keys run out to tell one run of refused keys from the next.
 */
#include "console/console.h"

#include <algorithm>
#include <cstring>

namespace orbalix {
namespace {

bool on_screen(int column, int row) {
    return column >= 1 && column <= SCREEN_COLUMNS && row >= 1 && row <= SCREEN_ROWS;
}

void scroll_up(Console& con) {
    auto& cells = con.screen.cells;
    std::copy(cells.begin() + SCREEN_COLUMNS, cells.end(), cells.begin());
    // The freed bottom row takes current_attribute, which need not be the attribute of the rows
    // above it.
    std::fill(cells.end() - SCREEN_COLUMNS, cells.end(), Cell{' ', con.current_attribute});
}

void next_row(Console& con) {
    con.screen.cursor_column = 1;
    if (con.screen.cursor_row == SCREEN_ROWS)
        scroll_up(con);
    else
        ++con.screen.cursor_row;
}

// Shows the screen and waits for a key. When no key is waiting, a run of refused keys is
// over; only a run in progress asks, so a key typed alone costs the platform no extra look.
KeyStroke wait_for_key(Console& con) {
    con.platform.present(con.screen);
    if (con.type_ahead.in_run() && !con.platform.keys_waiting()) con.type_ahead.input_ran_dry();
    return con.platform.wait_key();
}

// Writes one cell at the cursor and moves on, wrapping after column 80.
void write_cell(Console& con, std::uint8_t character, std::uint8_t attribute) {
    con.screen.at(con.screen.cursor_column, con.screen.cursor_row) = Cell{character, attribute};
    // The wrap comes at once, not with the next cell: writing at (80, 25) scrolls the screen up
    // and leaves the cursor at (1, 25).
    if (++con.screen.cursor_column > SCREEN_COLUMNS) next_row(con);
}

}  // namespace

void set_text_mode(Console& con) { con.current_attribute = STARTUP_ATTRIBUTE; }

void clear_screen(Console& con) {
    con.screen.cells.fill(Cell{' ', con.current_attribute});
    con.screen.cursor_column = 1;
    con.screen.cursor_row = 1;
}

void set_attribute(Console& con, std::uint8_t attribute) { con.current_attribute = attribute; }

void set_background(Console& con, int colour) {
    // The mask 0x8F keeps the blink bit and the foreground. With colour 15 and attribute 0x07, 15
    // & 7 is 7, the background becomes 0x70 and the result is 0x77.
    const int background = (colour & 0x07) << 4;
    con.current_attribute = static_cast<std::uint8_t>((con.current_attribute & 0x8F) | background);
}

void move_cursor(Console& con, int column, int row) {
    if (!on_screen(column, row)) return;
    con.screen.cursor_column = column;
    con.screen.cursor_row = row;
}

void print_field(Console& con, int column, int row, int width, std::string_view text) {
    move_cursor(con, column, row);
    for (int i = 0; i < width; ++i) {
        const auto index = static_cast<std::size_t>(i);
        const auto character =
            index < text.size() ? static_cast<std::uint8_t>(text[index]) : std::uint8_t{' '};
        write_cell(con, character, con.current_attribute);
    }
}

void write_text(Console& con, std::string_view text) {
    for (const char c : text) {
        const auto character = static_cast<std::uint8_t>(c);
        switch (character) {
            case 0:
                return;
            case 7:
                // Shown first, so the text written so far is visible while the bell sounds.
                con.platform.present(con.screen);
                con.platform.bell();
                break;
            case 8:
                if (con.screen.cursor_column > 1) --con.screen.cursor_column;
                break;
            case 10:
                next_row(con);
                break;
            case 13:
                con.screen.cursor_column = 1;
                break;
            default:
                write_cell(con, character, con.current_attribute);
        }
    }
}

void put_cell(Console& con, int column, int row, std::uint8_t attribute, std::uint8_t character) {
    move_cursor(con, column, row);
    con.screen.at(column, row) = Cell{character, attribute};
}

void save_screen_rect(const Console& con, int left, int top, int right, int bottom,
                      std::span<std::uint8_t> buffer) {
    // Cells are visited row by row in the same order as in restore_screen_rect; change both loops
    // together, or a saved buffer comes back scrambled. Rows 13 to 16 at full width take 80 * 4 *
    // 2 = 640 bytes.
    std::size_t i = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            const Cell& cell = con.screen.at(column, row);
            buffer[i++] = cell.character;
            buffer[i++] = cell.attribute;
        }
}

void restore_screen_rect(Console& con, int left, int top, int right, int bottom,
                         std::span<const std::uint8_t> buffer) {
    std::size_t i = 0;
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) {
            Cell& cell = con.screen.at(column, row);
            cell.character = buffer[i++];
            cell.attribute = buffer[i++];
        }
}

std::uint16_t read_cursor_shape(const Console& con) { return con.screen.cursor_shape; }

void set_cursor_shape(Console& con, std::uint16_t shape) { con.screen.cursor_shape = shape; }

KeyCode read_key(Console& con) {
    const KeyStroke key = wait_for_key(con);
    if (key.character != 0) return key.character;
    // Character codes end at 0xFF, so adding 0x100 keeps the two kinds of key apart: F1, scan
    // 0x3B, becomes 0x13B.
    return static_cast<KeyCode>(0x100 + key.scan);
}

std::uint8_t read_char(Console& con) {
    return wait_for_key(con).character;
}

std::uint8_t upper_key(KeyCode key) {
    // The cut to 8 bits drops the 0x100 of a function key, so KEY_F1 would come out as 0x3B.
    // ask_about_fault passes read_char's result, which is 0 for such keys.
    const auto low = static_cast<std::uint8_t>(key & 0xFF);
    return low >= 'a' && low <= 'z' ? static_cast<std::uint8_t>(low - 0x20) : low;
}

void beep(Console& con, int frequency_hz, int duration_ms) {
    con.platform.present(con.screen);
    con.platform.tone(frequency_hz, duration_ms);
}

void beep(Console& con, SoundCue cue) { beep(con, cue.frequency_hz, cue.duration_ms); }

void beep_refusal(Console& con, SoundCue cue) {
    con.platform.present(con.screen);
    // The plan is asked for after the screen is shown, so a refusal that stays silent still
    // updates the display. plan.wait then chooses between a tone waited out and one that plays on
    // while the next key is read.
    const TonePlan plan = con.type_ahead.plan_refusal(con.platform.keys_waiting());
    if (!plan.sound) return;
    if (plan.wait)
        con.platform.tone(cue.frequency_hz, cue.duration_ms);
    else
        con.platform.start_tone(cue.frequency_hz, cue.duration_ms);
}

}  // namespace orbalix
