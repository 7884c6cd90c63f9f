#pragma once

#include "session/session.h"

namespace orbalix {

// The whole program on one session: start-up, the main loop or the load failure wait, and
// shutdown. Input that ends for good (InputClosed) skips straight to shutdown.
void run_program(Session& session);

}  // namespace orbalix
