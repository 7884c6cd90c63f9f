#pragma once

#include <optional>
#include <string_view>

namespace orbalix {

// What the program makes: the full-screen program, or a meal file's printed report or CSV
// on standard output.
enum class ProgramOutput { SCREEN, REPORT, CSV };

// What the command line asks for.
struct CommandLine {
    std::optional<int> exit_status;  // set: the program ends at once with this status
    std::string_view table;          // the food table named, empty when none is
    ProgramOutput output = ProgramOutput::SCREEN;
    std::string_view meal;           // the meal file of --meal, --report or --csv; empty when none
};

// Reads `orbalix [--meal MEAL] [TABLE]`, `orbalix --report MEAL [TABLE]` and `orbalix --csv
// MEAL [TABLE]`: --help and --version are answered on standard output; an unknown option, a
// second table or a second meal option is refused with usage on standard error (status 2).
// A TABLE that begins with '-' follows "--"; MEAL is the argument after its option, whatever
// it is.
[[nodiscard]] CommandLine read_command_line(int argc, char** argv);

}  // namespace orbalix
