#include <memory>

#include "app/program.h"
#include "platform/terminal_platform.h"

int main() {
    const auto platform = orbalix::TerminalPlatform::open();
    if (!platform) return 1;
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(*platform);
    orbalix::run_program(*session);
    return 0;
}
