#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace orbalix {

// Asks "Sure (Y/N) ?" about the action named by a six-character label. Saves and restores
// rows 13..16, sounds the confirmation cue once, and waits until Y, y, N or n. Returns true
// for yes; leaves current_attribute at 0x1F and the cursor hidden.
[[nodiscard]] bool confirm_action(Console& con, std::string_view label);

// The row on which a fault is told and answered.
inline constexpr int FAULT_PROMPT_ROW = 22;

// Tells of a fault on row 22, as a printer fault is told: sounds the error cue, shows message
// white on red in a one-line box centred on column 39, and waits for a key whose character,
// upper-cased, is one of answers (any key when answers is empty; 0 for a key without a
// character). Blanks the box white on grey again and returns the upper-cased character.
[[nodiscard]] std::uint8_t ask_about_fault(Console& con, std::string_view message,
                                           std::string_view answers);

// Shows the help window over rows 5..18 until Esc, then restores them; leaves
// current_attribute at 0x0F and the cursor hidden.
void show_help(Console& con);

}  // namespace orbalix
