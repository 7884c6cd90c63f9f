#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "printer/printer_port.h"
#include "support/food_fixtures.h"

namespace orbalix {

// Sends each byte once; the first status that is not 0x10, or 0x10 when all were accepted.
inline std::uint8_t put_all(PrinterPort& port, std::string_view bytes) {
    for (const char c : bytes) {
        const std::uint8_t status = port.put(static_cast<std::uint8_t>(c));
        if (status != PORT_ACCEPTED) return status;
    }
    return PORT_ACCEPTED;
}

// A report more than a pipe holds, so that a command that stops reading is met mid-report.
inline std::string long_report() {
    std::string report;
    while (report.size() < 200'000) report += "ABCDEFGHIJKLMNOPQRSTUVWXYZ\n";
    return report;
}

// The test process has no child left, running or zombie.
inline testing::AssertionResult no_child_left() {
    const pid_t pid = waitpid(-1, nullptr, WNOHANG);
    if (pid == -1 && errno == ECHILD) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "waitpid gave " << pid << (pid == 0 ? " (still running)" : "");
}

}  // namespace orbalix
