#include "report/printed_report.h"

#include <string>
#include <string_view>

#include "console/attributes.h"
#include "report/printer_channel.h"
#include "report/report_bytes.h"

namespace orbalix {
namespace {

constexpr int MESSAGE_COLUMN = 23;
constexpr int MESSAGE_ROW = 22;
constexpr int MESSAGE_WIDTH = 35;
// The message keeps its historic spelling.
constexpr std::string_view OPEN_FAILED = " Cann't Open LPT1  - Press Any Key ";
constexpr std::string_view OPEN_FAILED_BLANKS = "                                  ";

// Holds the printer from a successful open until the report leaves, by whatever way.
class OpenPrinter {
public:
    explicit OpenPrinter(Platform& platform) : platform_(platform) {}
    ~OpenPrinter() { platform_.printer_close(); }
    OpenPrinter(const OpenPrinter&) = delete;
    OpenPrinter& operator=(const OpenPrinter&) = delete;

private:
    Platform& platform_;
};

void report_open_failure(Console& con) {
    beep(con, ERROR_CUE);
    set_attribute(con, WHITE_ON_RED);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, OPEN_FAILED);
    static_cast<void>(read_char(con));  // any key will do
    set_attribute(con, WHITE_ON_GREY_BLINK);
    print_field(con, MESSAGE_COLUMN, MESSAGE_ROW, MESSAGE_WIDTH, OPEN_FAILED_BLANKS);
}

}  // namespace

void print_report(Session& session) {
    if (entry_count(session.meal.slots) == 0) return;
    Console& con = session.console;
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);

    // The whole report, totals included, is composed before the first byte is printed.
    const std::string report =
        report_bytes(session.meal, session.foods, con.platform.printer_encoding());

    set_attribute(con, WHITE_ON_RED);
    if (!con.platform.printer_open()) {
        report_open_failure(con);
        return;
    }
    const OpenPrinter printer(con.platform);
    // An abort simply ends the report: nothing more is sent.
    if (printer_puts(con, report) != 0) static_cast<void>(printer_finish(con));
}

}  // namespace orbalix
