#pragma once

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace orbalix {

// The one printer status that means the byte was accepted; the whole byte is compared, so
// 0x90 (selected and not busy) is a fault like any other value.
inline constexpr std::uint8_t PRINTER_OK_STATUS = 0x10;

// Sends the low 8 bits of character to printer 0 until it is accepted (returns 1) or the user
// answers Abort at a fault (returns 0); every fault beeps and asks Retry/Abort on row 22.
[[nodiscard]] std::int16_t printer_putc(Console& con, int character);

// Sends the text's bytes up to its first zero byte (or its end) through printer_putc; returns
// 0 at the first aborted byte without sending the rest, otherwise 1.
[[nodiscard]] std::int16_t printer_puts(Console& con, std::string_view text);

// Tells printer 0 that the report is whole and waits for the print's own outcome (a print
// command's exit status); a fault asks Retry/Abort as a byte's does. Returns 1 once the print
// succeeded, 0 when the user aborts.
[[nodiscard]] std::int16_t printer_finish(Console& con);

}  // namespace orbalix
