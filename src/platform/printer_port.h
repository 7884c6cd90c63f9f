#pragma once

#include <cstdint>

namespace orbalix {

// The first parallel port on a POSIX system: where ORBALIX_LPT1 sends the report.
class PrinterPort {
public:
    // destination: the value of ORBALIX_LPT1, or nullptr when it is unset.
    explicit PrinterPort(const char* destination);
    // Whether the destination can be opened for writing; nothing is sent.
    [[nodiscard]] bool open();
    // Sends one byte and returns the BIOS printer status byte (0x10 when it was accepted).
    [[nodiscard]] std::uint8_t put(std::uint8_t byte);
    // Releases the destination.
    void close();
};

}  // namespace orbalix
