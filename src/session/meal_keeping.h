#pragma once

#include <string>

#include "console/meal_storage.h"
#include "data/meal_file.h"

namespace orbalix {

struct Session;

// How the meal of a running program is kept between runs. Without storage it is kept nowhere
// and the program is the one it always was.
struct MealKeeping {
    MealStorage* storage = nullptr;
    std::string table_name;      // named in the file's heading, for people
    MealFileText kept;           // what the storage held at the start: comments kept, entries to load
    bool unsaved = false;        // the last change could not be kept and the user went on
};

// The text that the user sees on row 22 when a change of the meal could not be kept.
inline constexpr std::string_view MEAL_NOT_SAVED = " Meal Not Saved - (R)etry/Other Key Goes On ";

// Keeps the meal as it now stands, after a change (an entry taken or removed, the meal
// emptied). A keep that fails asks on row 22: R tries again, another key goes on unsaved;
// the row is then given back as it was.
void keep_meal(Session& session);

}  // namespace orbalix
