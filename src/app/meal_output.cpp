/*
 * Makes the report or CSV of a stored meal without a terminal. The steps run in a fixed order:
 * read the meal file, load the food table, look the meal's entries up in it, then write. Each step
 * needs the one before, and output starts only after the last check, so a failure leaves standard
 * output empty.
 */
#include "app/meal_output.h"

#include <cstdint>
#include <cstdio>
#include <memory>

#include "app/installed_tables.h"
#include "app/meal_file_reader.h"
#include "app/standard_output.h"
#include "app/table_choice.h"
#include "console/printer_device.h"
#include "data/food_table_file.h"
#include "data/meal_file.h"
#include "report/meal_csv.h"
#include "report/report_bytes.h"

namespace orbalix {
namespace {

// Returns the exit status so that a failed step can say its message and end the run in one
// statement.
int refuse(std::string_view message) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    return 1;
}

// The report as a new destination takes it, with what such a destination leaves out of
// its start.
std::string report_for_new_destination(const Meal& meal, const FoodTable& foods,
                                       PrintEncoding encoding) {
    std::string bytes = report_bytes(meal, foods, encoding);
    // The emptiness test must come first, as front() on an empty string is undefined; at most one
    // leading byte is dropped.
    if (!bytes.empty() &&
        left_out_at_empty_destination(static_cast<std::uint8_t>(bytes.front()), encoding))
        bytes.erase(0, 1);
    return bytes;
}

}  // namespace

int write_meal_output(ProgramOutput output, std::string_view meal_path,
                      const std::string& table_path, PrintEncoding encoding) {
    const MealFileLoad load = read_meal_file(meal_path);
    if (!load.ok) return refuse(load.message);

    // The table is large, so it lives on the heap.
    const auto foods = std::make_unique<FoodTable>();
    const FoodFileResult table = read_food_file(table_path.c_str(), *foods);
    if (table.outcome != FoodFileOutcome::LOADED)
        return refuse(load_failure_report(table_path, table, bundled_table_folder()));

    // The file's text has passed its form check, but only now is it known whether the loaded table
    // can serve its entries.
    const MealResolution meal = resolve_meal(load.text, *foods);
    if (!meal.ok) return refuse(meal_file_fault_message(meal_path, meal.fault));

    return write_standard_output(output == ProgramOutput::CSV
                                     ? meal_csv(meal.meal, *foods)
                                     : report_for_new_destination(meal.meal, *foods, encoding));
}

}  // namespace orbalix
