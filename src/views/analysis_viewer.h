#pragma once

#include "app/session.h"

namespace orbalix {

// The per-entry analysis pages, then the totals page, then the main screen and the food
// list redrawn; returns at once, drawing nothing, when the meal list is empty.
void show_analysis(Session& session);

}  // namespace orbalix
