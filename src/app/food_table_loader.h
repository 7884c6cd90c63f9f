#pragma once

#include "data/food_table_file.h"
#include "session/session.h"

namespace orbalix {

// Loads the food table file at path into the session's food table. On failure sounds the
// error cue and writes " Error Opening NUTR.DAT" or " Error Reading NUTR.DAT" at (5, 24) in
// black on grey, whatever the file's name; the result says how it ended and why.
[[nodiscard]] FoodFileResult load_food_table(Session& session, const char* path);

}  // namespace orbalix
