#pragma once

#include <memory>

#include "console/platform.h"

namespace orbalix {

// The real terminal. open() returns nothing, after one line on standard error, when the
// program cannot run here.
class TerminalPlatform : public Platform {
public:
    [[nodiscard]] static std::unique_ptr<TerminalPlatform> open();
};

}  // namespace orbalix
