#pragma once

#include "session/session.h"

namespace orbalix {

// The per-entry analysis pages, then the totals page; returns true once the user has left
// them, with the totals page still on the screen, or false at once, drawing nothing, when
// the meal list is empty.
[[nodiscard]] bool show_analysis(Session& session);

}  // namespace orbalix
