#pragma once

#include "session/session.h"

namespace orbalix {

// Draws the seven-row list window: food first (1..501) on the highlight bar of row 11, the
// six following foods below it, blank rows past food 501. Hides the cursor and leaves
// current_attribute at 0x1F.
void draw_food_list(Session& session, int first);

}  // namespace orbalix
