#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "console/attributes.h"
#include "console/key_codes.h"
#include "console/platform.h"
#include "console/screen.h"
#include "console/sound_cues.h"
#include "console/type_ahead_tones.h"

namespace orbalix {

inline constexpr std::uint16_t HIDDEN_CURSOR_SHAPE = 0x2000;
// The shape a terminal reports: it has no cursor shape to read, so the PC's default stands in.
inline constexpr std::uint16_t DEFAULT_CURSOR_SHAPE = 0x0607;

// The console: the cell screen the program draws on, the platform that shows it, and the
// console's own state.
struct Console {
    Platform& platform;
    Screen screen{};
    std::uint8_t current_attribute = STARTUP_ATTRIBUTE;
    std::uint16_t saved_cursor_shape = DEFAULT_CURSOR_SHAPE;
    TypeAheadTones type_ahead{};  // paces the cues of refused keys on every platform
};

// Texts are raw code page 437 bytes; nothing in them is ever read as a format.

// Switches to 80x25 colour text; current_attribute becomes the startup attribute.
void set_text_mode(Console& con);
// Fills all cells with blanks in current_attribute and puts the cursor at (1, 1).
void clear_screen(Console& con);
// current_attribute = attribute.
void set_attribute(Console& con, std::uint8_t attribute);
// Replaces the background bits 4..6 of current_attribute with bits 0..2 of colour.
void set_background(Console& con, int colour);
// Moves the cursor; a position off the screen is ignored.
void move_cursor(Console& con, int column, int row);
// Writes exactly width cells from (column, row) in current_attribute: the text cut or filled
// with blanks. Each byte is one cell showing its glyph, control bytes included, so a name
// from the data file can never move the cursor; the cursor ends after the field.
void print_field(Console& con, int column, int row, int width, std::string_view text);
// Writes the text at the cursor in current_attribute. 0 ends the text, 7 rings the bell,
// 8 steps left, 10 goes to column 1 of the next row, 13 to column 1; past row 25 the screen
// scrolls up one row.
void write_text(Console& con, std::string_view text);
// Writes one cell with its own attribute and leaves the cursor on it; current_attribute stays.
void put_cell(Console& con, int column, int row, std::uint8_t attribute, std::uint8_t character);
// Copies the rectangle's cells into buffer (character then attribute, row by row); the
// buffer holds exactly (right - left + 1) * (bottom - top + 1) * 2 bytes.
void save_screen_rect(const Console& con, int left, int top, int right, int bottom,
                      std::span<std::uint8_t> buffer);
// Writes cells saved by save_screen_rect back; cursor and current_attribute stay.
void restore_screen_rect(Console& con, int left, int top, int right, int bottom,
                         std::span<const std::uint8_t> buffer);
// The cursor's current shape.
[[nodiscard]] std::uint16_t read_cursor_shape(const Console& con);
// Sets the cursor's shape; HIDDEN_CURSOR_SHAPE hides it.
void set_cursor_shape(Console& con, std::uint16_t shape);

// Shows the screen and waits for a key: its character code, or 0x100 + scan code.
[[nodiscard]] KeyCode read_key(Console& con);
// Shows the screen and waits for a key: its character code, 0 for a key without one.
[[nodiscard]] std::uint8_t read_char(Console& con);
// The low 8 bits of a key, with a..z turned into A..Z.
[[nodiscard]] std::uint8_t upper_key(KeyCode key);

// Shows the screen, sounds the tone and returns after its full duration.
void beep(Console& con, int frequency_hz, int duration_ms);
// Sounds one of the program's cues.
void beep(Console& con, SoundCue cue);
// Shows the screen and sounds the cue that answers a refused key, following the type-ahead
// rule (TypeAheadTones): with further keys already waiting it is not waited out, and a run
// of refused keys sounds one cue.
void beep_refusal(Console& con, SoundCue cue);

}  // namespace orbalix
