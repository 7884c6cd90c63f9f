#pragma once

#include <string>

namespace orbalix {

// The share folder of the installation the running program belongs to (PREFIX/share/orbalix
// for PREFIX/bin/orbalix) when it holds the default food table; empty otherwise, as for a
// program run from its build folder.
[[nodiscard]] std::string installed_table_folder();

// Where the bundled tables are, to tell the user: the installed share folder when there is
// one, else the one the build was configured to install to.
[[nodiscard]] std::string bundled_table_folder();

}  // namespace orbalix
