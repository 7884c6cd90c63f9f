#pragma once

#include <string>
#include <string_view>

#include "data/food_table_file.h"
#include "session/session.h"

namespace orbalix {

// Loads the food table file at path into the session's food table. On failure sounds the
// error cue and writes " Error Opening NUTR.DAT" or " Error Reading NUTR.DAT" at (5, 24) in
// black on grey, whatever the file's name; the result says how it ended and why.
[[nodiscard]] FoodFileResult load_food_table(Session& session, const char* path);

// What a failed load is called, whatever the file's name: "Error Opening NUTR.DAT" for a
// file that could not be opened, "Error Reading NUTR.DAT" for one that could not be read
// whole. Empty for a table that loaded.
[[nodiscard]] std::string_view load_failure_words(const FoodFileResult& result);

// The words of a failed load and their cause in one line, for standard error: "Error Opening
// NUTR.DAT: my.dat: No such file or directory". Each control byte of path shows as '?', so
// that a name cannot send sequences to the terminal. Empty for a table that loaded.
[[nodiscard]] std::string load_failure_message(std::string_view path, const FoodFileResult& result);

}  // namespace orbalix
