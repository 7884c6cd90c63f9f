#pragma once

#include <cstdint>

namespace orbalix {

// What a printer reads: code page 437 bytes as the PC sent them, or UTF-8 text (each byte
// of the report as the character a PC screen shows for it).
enum class PrintEncoding { CP437, UTF8 };

// Whether a byte of a report is left out at a destination that holds nothing yet: a UTF-8
// destination (a text file, a text queue) leaves out the form feed that begins the report,
// which would only make an empty first page. Code page 437 printers are sent every byte.
[[nodiscard]] constexpr bool left_out_at_empty_destination(std::uint8_t byte,
                                                           PrintEncoding encoding) {
    return encoding == PrintEncoding::UTF8 && byte == '\f';
}

// Where a platform's printer output goes: the first parallel port of the PC, as the program
// sees it. The terminal platform is given one by main(), so that it never names the backend.
class PrinterDevice {
public:
    virtual ~PrinterDevice() = default;
    // Whether the destination can be opened for writing; nothing is sent.
    [[nodiscard]] virtual bool open() = 0;
    // Sends one byte and returns the BIOS printer status byte (0x10 when it was accepted).
    [[nodiscard]] virtual std::uint8_t put(std::uint8_t byte) = 0;
    // Says that the report is whole and returns the status of the print as a whole: 0x10 once
    // the destination has taken it all, a fault status otherwise. Called again after a fault,
    // it tries again.
    [[nodiscard]] virtual std::uint8_t finish() = 0;
    // Releases what open took.
    virtual void close() = 0;
    // The encoding the destination reads.
    [[nodiscard]] virtual PrintEncoding encoding() const = 0;
};

}  // namespace orbalix
