#pragma once

#include <cstdint>

#include "app/session.h"

namespace orbalix {

// Results of select_food besides a food number.
inline constexpr std::int16_t CMD_DISPLAYED = -3;  // the analysis was shown (F3)
inline constexpr std::int16_t CMD_CLEAR = -8;      // the user confirmed emptying the meal (F8)
inline constexpr std::int16_t CMD_EXIT = -10;      // the user confirmed leaving (F10)

// Runs the food dialogue on the main screen's entry box, from empty Food and Weight lines and
// food 1, and returns the food accepted with Enter (1..501, its name then in the Food field),
// or CMD_DISPLAYED, CMD_CLEAR or CMD_EXIT after the matching function key.
[[nodiscard]] std::int16_t select_food(Session& session);

}  // namespace orbalix
