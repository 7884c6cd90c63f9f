#pragma once

#include "session/session.h"

namespace orbalix {

// The main loop: returns when the user has confirmed leaving the program.
void run_main_loop(Session& session);

}  // namespace orbalix
