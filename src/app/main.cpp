#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "app/table_choice.h"
#include "app/installed_tables.h"
#include "printer/printer_port.h"
#include "report/report_bytes.h"
#include "printer/process_group.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_session.h"

int main(int argc, char** argv) {
    const orbalix::CommandLine line = orbalix::read_command_line(argc, argv);
    if (line.exit_status) return *line.exit_status;
    const std::string table =
        orbalix::choose_food_table(line.table, orbalix::installed_table_folder());
    orbalix::ProgramEnd end;
    {
        orbalix::PrinterPort printer{
            std::getenv("ORBALIX_LPT1"),
            orbalix::printer_timeouts_from(std::getenv("ORBALIX_PRINTER_TIMEOUTS")),
            orbalix::print_encoding_from(std::getenv("ORBALIX_PRINT"))};
        // A print command in its own process group would outlive a program ended by a signal.
        orbalix::set_ending_signal_cleanup(orbalix::end_recorded_group_from_signal_handler);
        const auto platform = orbalix::TerminalPlatform::open(printer);
        if (!platform) return 1;
        // The session is large (the whole food table), so it lives on the heap, made once.
        const auto session = std::make_unique<orbalix::Session>(*platform);
        end = orbalix::run_program(*session, table.c_str());
    }  // the terminal is given back here, before anything is said on standard error
    if (end.load.outcome != orbalix::FoodFileOutcome::LOADED) {
        const std::string report =
            orbalix::load_failure_report(table, end.load, orbalix::bundled_table_folder());
        std::fputs(report.c_str(), stderr);
    }
    return end.status;
}
