#pragma once

#include "terminal_codec/terminal_capabilities.h"

namespace orbalix {

// Reads COLORTERM, NO_COLOR, TMUX and STY, TERM (and its terminal description) and the locale
// (LC_ALL / LC_CTYPE / LANG). The texts of the environment are pointed to, not copied.
[[nodiscard]] TerminalHints read_terminal_hints();

}  // namespace orbalix
