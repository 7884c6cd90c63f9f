#pragma once

#include <string>
#include <vector>

#include "console/key_codes.h"

namespace orbalix::bench {

// The session every byte and allocation figure is taken over: ten meal entries, each found
// by typing the beginning of a food's name, walking the list (three down, one up) and typing
// a weight; then F3,
// PgDn through the ten entry pages, Esc to the totals page and a key back to the main screen.
[[nodiscard]] std::vector<KeyCode> meal_session();

// The meal session again and again, with the meal cleared (F8, Y) between rounds, cut to
// count keys.
[[nodiscard]] std::vector<KeyCode> repeated_meal_session(std::size_t count);

// The keys that leave the program: F10 and Y.
[[nodiscard]] std::vector<KeyCode> exit_keys();

// The bytes an xterm sends for key; Esc as CSI 27 u when the kitty keyboard protocol is on.
[[nodiscard]] std::string terminal_bytes_of(KeyCode key, bool kitty);

}  // namespace orbalix::bench
