#pragma once

#include "session/session.h"

namespace orbalix {

// Loads nutr.dat from the current directory into the session's food table. Returns 1 when
// all 501 records were read; on failure sounds the error cue, writes " Error Opening
// NUTR.DAT" or " Error Reading NUTR.DAT" at (5, 24) and returns 0.
[[nodiscard]] int load_food_table(Session& session);

}  // namespace orbalix
