#pragma once

#include <cstdint>

namespace orbalix {

// Where a platform's printer output goes: the first parallel port of the PC, as the program
// sees it. The terminal platform is given one by main(), so that it never names the backend.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // Whether the destination can be opened for writing; nothing is sent.
    [[nodiscard]] virtual bool open() = 0;
    // Sends one byte and returns the BIOS printer status byte (0x10 when it was accepted).
    [[nodiscard]] virtual std::uint8_t put(std::uint8_t byte) = 0;
    // Releases what open took.
    virtual void close() = 0;
};

}  // namespace orbalix
