#pragma once

#include "terminal_codec/terminal_capabilities.h"

namespace orbalix {

// Reads COLORTERM, NO_COLOR, TERM (and its terminal description) and the locale (LC_ALL /
// LC_CTYPE / LANG). The texts point into the environment.
[[nodiscard]] TerminalHints read_terminal_hints();

}  // namespace orbalix
