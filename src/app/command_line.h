#pragma once

#include <optional>
#include <string_view>

namespace orbalix {

// What the command line asks for.
struct CommandLine {
    std::optional<int> exit_status;  // set: the program ends at once with this status
    std::string_view table;          // the food table named, empty when none is
    std::string_view meal;           // the meal file of --meal, empty when none is named
};

// Reads `orbalix [--meal MEAL] [TABLE]`: --help and --version are answered on standard
// output; an unknown option, a second table or a second --meal is refused with usage on
// standard error (status 2). A TABLE that begins with '-' follows "--"; MEAL is the argument
// after --meal, whatever it is.
[[nodiscard]] CommandLine read_command_line(int argc, char** argv);

}  // namespace orbalix
