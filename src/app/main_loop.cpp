#include "app/main_loop.h"

namespace orbalix {

// Stand-in until the food selector exists: waits for F10 and returns.
void run_main_loop(Session& session) {
    while (read_key(session.console) != KEY_F10) {
    }
}

}  // namespace orbalix
