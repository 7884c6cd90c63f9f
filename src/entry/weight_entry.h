#pragma once

#include <cstdint>

#include "session/session.h"

namespace orbalix {

// Returned by enter_weight when the user abandons the entry with Esc.
inline constexpr std::int16_t WEIGHT_ABANDONED = -1;

// Reads up to five digits into columns 20..24 of the Weight line (row 9) and returns the
// grams, 0..32767, after Enter or the fifth digit; WEIGHT_ABANDONED after Esc. A digit that
// would pass 32767 and every key outside digits, Backspace, Enter and Esc get the
// rejected-key cue and change nothing. The digits stay on the screen.
[[nodiscard]] std::int16_t enter_weight(Session& session);

}  // namespace orbalix
