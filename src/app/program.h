#pragma once

#include "data/food_table_file.h"
#include "session/session.h"

namespace orbalix {

// How the program ended: its exit status (0, or 1 when the food table could not be loaded or
// the meal store could not start on its meal) and how the load went.
struct ProgramEnd {
    int status = 0;
    FoodFileResult load;
};

// The whole program on one session: start-up (the title screen shown while the food table
// at table_path loads, then the session's meal store, if any, puts in the kept meal), the
// main loop or the load failure wait, and shutdown. Input that
// ends for good (InputClosed) skips straight to shutdown.
ProgramEnd run_program(Session& session, const char* table_path = FOOD_FILE_NAME);

}  // namespace orbalix
