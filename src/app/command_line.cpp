#include "app/command_line.h"

namespace orbalix {

std::optional<int> handle_command_line(int argc, char**) {
    if (argc > 1) return 2;
    return std::nullopt;
}

}  // namespace orbalix
