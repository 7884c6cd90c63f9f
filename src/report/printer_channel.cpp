#include "report/printer_channel.h"

#include "console/attributes.h"

namespace orbalix {
namespace {

constexpr int MESSAGE_COLUMN = 23;
constexpr int MESSAGE_ROW = 22;
constexpr int MESSAGE_WIDTH = 33;
constexpr std::string_view FAULT_MESSAGE = " Printer Error - (R)etry/(A)bort ";
// One blank short of the field: the field fills out the last cell itself.
constexpr std::string_view FAULT_BLANKS = "                                ";

// Shows the fault message and waits for R or A (either case); every other code, 0 for a key
// without a character included, is ignored. Returns true for Retry.
bool ask_retry(Console& con) {
    beep(con, ERROR_CUE);
    set_attribute(con, WHITE_ON_RED);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, FAULT_MESSAGE);
    std::uint8_t answer = 0;
    while (answer != 'R' && answer != 'A') answer = upper_key(read_char(con));
    set_attribute(con, WHITE_ON_GREY_BLINK);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, FAULT_BLANKS);
    return answer == 'R';
}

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
