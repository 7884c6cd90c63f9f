#pragma once

#include "data/food_table_file.h"
#include "session/session.h"

namespace orbalix {

// How the program ended: its exit status (0, or 1 when the food table could not be loaded
// or the kept meal names foods the table does not hold), how the load went, and why the
// kept meal was refused or its last change left unsaved.
struct ProgramEnd {
    int status = 0;
    FoodFileResult load;
    bool meal_refused = false;
    MealFileFault meal_fault;  // when meal_refused
    bool meal_unsaved = false;
};

// The program's start on one session: the title screen, shown while the food table at
// table_path loads, and the message of a load that failed. Its result says how the load went,
// so that a caller can tell why before the program waits for a key.
[[nodiscard]] FoodFileResult start_program(Session& session, const char* table_path);
// The rest of the program after start_program: the kept meal's entries looked up in the table
// (when the session keeps its meal), the main loop or the wait for a key after a failed load;
// then shutdown. Input that ends for good (InputClosed) skips straight to shutdown.
ProgramEnd finish_program(Session& session, const FoodFileResult& load);
// The whole program on one session: start_program, then finish_program.
ProgramEnd run_program(Session& session, const char* table_path = FOOD_FILE_NAME);

}  // namespace orbalix
