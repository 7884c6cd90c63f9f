#pragma once

#include <optional>
#include <string_view>

namespace orbalix {

// What the command line asks for.
struct CommandLine {
    std::optional<int> exit_status;  // set: the program ends at once with this status
    std::string_view table;          // the food table named, empty when none is
};

// Reads `orbalix [TABLE]`: --help and --version are answered on standard output; an unknown
// option or a second table is refused with usage on standard error (status 2). A TABLE that
// begins with '-' follows "--".
[[nodiscard]] CommandLine read_command_line(int argc, char** argv);

}  // namespace orbalix
