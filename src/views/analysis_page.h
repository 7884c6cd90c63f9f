#pragma once

#include "session/session.h"

namespace orbalix {

// Draws the frame of an analysis page over the whole screen: heading box, blue band, leader
// lines, the labels of the food, the weight and the thirteen nutrients, and the key line.
// Hides the cursor; leaves current_attribute at 0x4E.
void draw_analysis_frame(Console& con);

// Writes the values of the entry in meal slot position (0..50) in 0x1F: the food line, the
// weight and the thirteen amounts. Slot 0, or any empty slot, shows as an empty name, weight
// 0 and zero amounts. Leaves current_attribute at 0x1F.
void write_entry_page(Session& session, int position);

}  // namespace orbalix
