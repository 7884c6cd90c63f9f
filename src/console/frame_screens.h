#pragma once

#include <string_view>

#include "console/console.h"

namespace orbalix {

// The maker's notice of the title box and the printed page heading (at most 32 characters).
inline constexpr std::string_view MAKER_NOTICE = "(C) 2026 ORBALIX Developers";

// Draws the heading box of the main screen and the analysis pages in 0x4E: a single-line
// box from column 25 over rows 2 to 4, inner_width cells wide (at most 50), the title
// centred in it with the odd blank on the right.
void draw_heading_box(Console& con, int inner_width, std::string_view title);

// Draws the title screen; leaves current_attribute at 0x0F and the cursor hidden.
void draw_title_screen(Console& con);

// Clears the screen and draws the main screen frame: heading box, empty entry box with its
// shadow, function-key bar. Leaves current_attribute at 0x4E and the cursor hidden.
void draw_main_screen(Console& con);

}  // namespace orbalix
