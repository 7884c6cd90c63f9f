#pragma once

#include <optional>

namespace orbalix {

// Handles --help and --version, and refuses any other argument with usage on standard
// error. Returns the exit status when the program should end at once, nothing when it
// should start.
[[nodiscard]] std::optional<int> handle_command_line(int argc, char** argv);

}  // namespace orbalix
