#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/vterm_emulator.h"

namespace orbalix {

// Succeeds when the emulator shows the screen (see emulator_differences), else fails naming
// the differences.
[[nodiscard]] inline testing::AssertionResult emulator_shows(const VtermEmulator& emulator,
                                                             const Screen& screen,
                                                             const TerminalCapabilities& caps) {
    const std::string differences = emulator_differences(emulator, screen, caps);
    if (differences.empty()) return testing::AssertionSuccess();
    return testing::AssertionFailure() << differences;
}

}  // namespace orbalix
