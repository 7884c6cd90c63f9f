#include "report/printer_channel.h"

#include "console/popups.h"

namespace orbalix {
namespace {

constexpr std::string_view FAULT_MESSAGE = " Printer Error - (R)etry/(A)bort ";

// Shows the fault message and waits for R or A (either case). Returns true for Retry.
bool ask_retry(Console& con) { return ask_about_fault(con, FAULT_MESSAGE, "RA") == 'R'; }

}  // namespace

std::int16_t printer_putc(Console& con, int character) {
    const auto byte = static_cast<std::uint8_t>(character & 0xFF);
    // A loop, not a recursive retry: the user may retry as often as they like.
    while (con.platform.printer_put(byte) != PRINTER_OK_STATUS)
        if (!ask_retry(con)) return 0;
    return 1;
}

std::int16_t printer_finish(Console& con) {
    while (con.platform.printer_finish() != PRINTER_OK_STATUS)
        if (!ask_retry(con)) return 0;
    return 1;
}

std::int16_t printer_puts(Console& con, std::string_view text) {
    for (const char c : text) {
        if (c == '\0') break;
        if (printer_putc(con, static_cast<unsigned char>(c)) == 0) return 0;
    }
    return 1;
}

}  // namespace orbalix
