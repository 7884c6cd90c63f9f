#include <memory>

#include "app/command_line.h"
#include "app/program.h"
#include "platform/terminal_platform.h"

int main(int argc, char** argv) {
    if (const auto status = orbalix::handle_command_line(argc, argv)) return *status;
    const auto platform = orbalix::TerminalPlatform::open();
    if (!platform) return 1;
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(*platform);
    orbalix::run_program(*session);
    return 0;
}
