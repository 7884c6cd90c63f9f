#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// The text with nothing in it that a terminal would act on, for a message that quotes
// outside input: each C0 control byte and DEL becomes \xNN (ESC is \x1B), each C1 control
// character (U+0080..U+009F) \uNNNN, and each byte that is not part of valid UTF-8 \xNN;
// every other character is kept as it is.
[[nodiscard]] std::string visible_text(std::string_view text);

}  // namespace orbalix
