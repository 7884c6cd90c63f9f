#include <cstdio>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/program.h"
#include "app/table_choice.h"
#include "platform/installed_tables.h"
#include "platform/terminal_platform.h"

int main(int argc, char** argv) {
    const orbalix::CommandLine line = orbalix::read_command_line(argc, argv);
    if (line.exit_status) return *line.exit_status;
    const std::string table =
        orbalix::choose_food_table(line.table, orbalix::installed_table_folder());
    orbalix::ProgramEnd end;
    {
        const auto platform = orbalix::TerminalPlatform::open();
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
