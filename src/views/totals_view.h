#pragma once

#include "session/session.h"

namespace orbalix {

// Turns the analysis page on screen into the totals page of the whole meal and waits for
// one key, whose value is not used. Changes nothing but the screen.
void show_totals(Session& session);

}  // namespace orbalix
