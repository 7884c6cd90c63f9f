#pragma once

#include <string>
#include <string_view>

#include "data/food_table_file.h"

namespace orbalix {

// The food table a start reads: the one named; else nutr.dat in the current folder when
// there is one; else the default table of installed_folder (the installation's share
// folder, empty for a program that is not installed) when it holds one; else nutr.dat, whose
// load then fails as it always did.
[[nodiscard]] std::string choose_food_table(std::string_view named,
                                            std::string_view installed_folder);

// The text with each control byte shown as '?', so that a file name said on standard error
// cannot send sequences to the terminal.
[[nodiscard]] std::string shown_name(std::string_view text);

// What standard error says after a failed load, once the terminal is given back: the
// on-screen message with its cause, where the bundled tables are (tables_folder, the share
// folder of the installation) and how to start on one. Control bytes of the path are shown
// as '?', so that a name cannot send sequences to the terminal.
[[nodiscard]] std::string load_failure_report(std::string_view path, const FoodFileResult& result,
                                              std::string_view tables_folder);

}  // namespace orbalix
