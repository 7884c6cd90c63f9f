#pragma once

#include <cstdint>

#include "session/session.h"

namespace orbalix {

// Results of select_food besides a food number.
inline constexpr std::int16_t CMD_ANALYSIS = -3;  // the user asked for the analysis (F3)
inline constexpr std::int16_t CMD_PRINT = -5;     // the user confirmed printing the report (F5)
inline constexpr std::int16_t CMD_CLEAR = -8;     // the user confirmed emptying the meal (F8)
inline constexpr std::int16_t CMD_EXIT = -10;     // the user confirmed leaving (F10)

// Runs the food dialogue on the main screen's entry box, from empty Food and Weight lines and
// food 1, and returns the food accepted with Enter (1..501, its name then in the Food field),
// or CMD_ANALYSIS, CMD_PRINT, CMD_CLEAR or CMD_EXIT after the matching function key; the
// caller runs what the command asks for.
[[nodiscard]] std::int16_t select_food(Session& session);

}  // namespace orbalix
