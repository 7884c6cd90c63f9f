/*
 * Prints one line to standard error and yields no platform.
 */
#include "platform/terminal_platform.h"

#include <cstdio>

namespace orbalix {

std::unique_ptr<TerminalPlatform> TerminalPlatform::open() {
    std::fputs("orbalix: no terminal backend yet\n", stderr);
    return nullptr;
}

}  // namespace orbalix
