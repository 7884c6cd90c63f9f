#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/program.h"
#include "app/table_choice.h"
#include "app/installed_tables.h"
#include "app/meal_file_reader.h"
#include "app/meal_output.h"
#include "file_storage/durable_file.h"
#include "file_storage/meal_file_store.h"
#include "printer/printer_port.h"
#include "report/report_bytes.h"
#include "printer/process_group.h"
#include "terminal/terminal_platform.h"
#include "terminal/terminal_session.h"

namespace {

// What a signal that ends the program must not leave behind: a print command's process
// group, the unfinished new file of a meal being written, and the meal file's lock file.
void clean_up_on_ending_signal() {
    orbalix::end_recorded_group_from_signal_handler();
    orbalix::remove_unfinished_durable_file();
    orbalix::remove_meal_lock_file();
}

void say_meal_file_fault(const std::string& path, const orbalix::MealFileFault& fault) {
    std::fputs(orbalix::meal_file_fault_message(path, fault).c_str(), stderr);
}

// The meal file of the run (--meal, else ORBALIX_MEAL), opened and its form read before the
// terminal is taken; false, said on standard error, when it cannot be used.
bool open_kept_meal(const orbalix::CommandLine& line, std::string& path,
                    std::unique_ptr<orbalix::MealFileStore>& store, orbalix::MealFileText& kept) {
    const char* from_environment = std::getenv("ORBALIX_MEAL");
    path = !line.meal.empty() ? std::string(line.meal) : from_environment ? from_environment : "";
    if (path.empty()) return true;
    orbalix::MealFileOpening opening = orbalix::open_meal_file(path, orbalix::MEAL_FILE_MAX_BYTES);
    if (!opening.store) {
        say_meal_file_fault(path, {0, opening.failure});
        return false;
    }
    orbalix::MealFileReading reading = orbalix::read_meal_text(opening.bytes);
    if (!reading.ok) {
        say_meal_file_fault(path, reading.fault);
        return false;
    }
    store = std::move(opening.store);
    kept = std::move(reading.text);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const orbalix::CommandLine line = orbalix::read_command_line(argc, argv);
    if (line.exit_status) return *line.exit_status;
    const std::string table =
        orbalix::choose_food_table(line.table, orbalix::installed_table_folder());
    if (line.output != orbalix::ProgramOutput::SCREEN)
        return orbalix::write_meal_output(line.output, line.meal, table,
                                          orbalix::print_encoding_from(std::getenv("ORBALIX_PRINT")));
    std::string meal_path;
    std::unique_ptr<orbalix::MealFileStore> meal_store;  // holds the meal file's lock for the run
    orbalix::MealFileText kept_meal;
    if (!open_kept_meal(line, meal_path, meal_store, kept_meal)) return 1;
    orbalix::ProgramEnd end;
    std::vector<std::string> failed_prints;
    std::string unsaved_cause;  // why the meal's last write failed, if it did
    {
        orbalix::PrinterPort printer{
            std::getenv("ORBALIX_LPT1"),
            orbalix::printer_timeouts_from(std::getenv("ORBALIX_PRINTER_TIMEOUTS")),
            orbalix::print_encoding_from(std::getenv("ORBALIX_PRINT"))};
        orbalix::set_ending_signal_cleanup(clean_up_on_ending_signal);
        const auto platform = orbalix::TerminalPlatform::open(printer);
        if (!platform) return 1;
        // The session is large (the whole food table), so it lives on the heap, made once.
        const auto session = std::make_unique<orbalix::Session>(*platform);
        session->keeping = {meal_store.get(), table, std::move(kept_meal), false};
        end = orbalix::run_program(*session, table.c_str());
        failed_prints = printer.failed_prints();
        if (meal_store) unsaved_cause = meal_store->last_failure();
        // The lock file goes while the terminal's signal handlers still stand: a hang-up
        // that arrives once they are given back would end the program with it left behind.
        session->keeping.storage = nullptr;
        meal_store.reset();
    }  // the terminal is given back here, before anything is said on standard error
    if (end.load.outcome != orbalix::FoodFileOutcome::LOADED) {
        const std::string report =
            orbalix::load_failure_report(table, end.load, orbalix::bundled_table_folder());
        std::fputs(report.c_str(), stderr);
    }
    if (end.meal_refused) say_meal_file_fault(meal_path, end.meal_fault);
    if (end.meal_unsaved)
        std::fprintf(stderr, "orbalix: the meal was not saved: %s\n",
                     orbalix::shown_name(unsaved_cause).c_str());
    // A print command is text the terminal would take for sequences as readily as a path.
    for (const std::string& failure : failed_prints)
        std::fprintf(stderr, "orbalix: %s\n", orbalix::shown_name(failure).c_str());
    return end.status;
}
