#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/printer_device.h"
#include "console/screen.h"

namespace orbalix {

// One keystroke as the PC BIOS keyboard service hands it over: a character code and a scan
// code; the character code is 0 for function keys, arrows, paging keys and Alt combinations.
struct KeyStroke {
    std::uint8_t character = 0;
    std::uint8_t scan = 0;
    friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Thrown by wait_key when no key can ever come: the terminal hung up, or a test script ran
// out. It unwinds the program to its shutdown; it is never used for program logic.
class InputClosed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The machine the program runs on, shaped like the PC it was written for.
class Platform {
public:
    virtual ~Platform() = default;
    // Shows these cells and this cursor.
    virtual void present(const Screen& screen) = 0;
    // Blocks for one keystroke; throws InputClosed when input has ended for good.
    virtual KeyStroke wait_key() = 0;
    // Whether keys have already arrived, typed ahead or pasted, that the next wait_key would
    // hand over without waiting. The console's type-ahead rule asks it; a platform that cannot
    // tell answers false, and every tone is then waited out.
    [[nodiscard]] virtual bool keys_waiting() = 0;
    // Sounds a tone, waits its full duration, then silences it.
    virtual void tone(int frequency_hz, int duration_ms) = 0;
    // Starts a tone that silences itself after its duration, and returns at once.
    virtual void start_tone(int frequency_hz, int duration_ms) = 0;
    // Whether the first parallel port can be opened for writing; nothing is sent.
    virtual bool printer_open() = 0;
    // Sends one byte to printer 0 and returns the BIOS printer status byte.
    virtual std::uint8_t printer_put(std::uint8_t byte) = 0;
    // Says that the report is whole; the status of the print as a whole back (0x10 when the
    // printer took it all). A printer that takes each byte for good when it accepts it has
    // nothing left to do here.
    virtual std::uint8_t printer_finish() { return 0x10; }
    // Releases what printer_open took.
    virtual void printer_close() = 0;
    // What the printer reads; a report is composed for it in that encoding.
    [[nodiscard]] virtual PrintEncoding printer_encoding() const { return PrintEncoding::CP437; }
    // The bell character written by write_text: one short tone of the terminal's own.
    virtual void bell() { tone(750, 100); }
};

}  // namespace orbalix
