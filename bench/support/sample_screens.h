#pragma once

#include "console/screen.h"

namespace orbalix::bench {

// The main screen as the program draws it before the first key.
[[nodiscard]] Screen main_screen();

// The main screen while the user types in the entry box: the cursor shows after the text.
[[nodiscard]] Screen typing_screen();

}  // namespace orbalix::bench
