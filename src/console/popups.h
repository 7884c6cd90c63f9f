#pragma once

#include <string_view>

#include "console/console.h"

namespace orbalix {

// Asks "Sure (Y/N) ?" about the action named by a six-character label. Saves and restores
// rows 13..16, sounds the confirmation cue once, and waits until Y, y, N or n. Returns true
// for yes; leaves current_attribute at 0x1F and the cursor hidden.
[[nodiscard]] bool confirm_action(Console& con, std::string_view label);

// Shows the help window over rows 5..18 until Esc, then restores them; leaves
// current_attribute at 0x0F and the cursor hidden.
void show_help(Console& con);

}  // namespace orbalix
