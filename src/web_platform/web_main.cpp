#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "app/program.h"
#include "data/food_table_file.h"
#include "web_platform/browser_host.h"
#include "web_platform/web_meal_store.h"
#include "web_platform/web_platform.h"

namespace {

// The loader's short message and its cause for a table that cannot be loaded; "" when it is
// loaded into foods.
std::string load_fault(const char* shown_name, orbalix::FoodTable& foods) {
    const orbalix::FoodFileResult result = orbalix::read_food_file(orbalix::FOOD_FILE_NAME, foods);
    if (result.outcome == orbalix::FoodFileOutcome::LOADED) return {};
    const char* const message = result.outcome == orbalix::FoodFileOutcome::OPEN_FAILED
                                    ? "Error Opening NUTR.DAT"
                                    : "Error Reading NUTR.DAT";
    return std::string{message} + ": " + orbalix::food_file_failure_cause(shown_name, result);
}

// Says on standard error, which the page shows beside the screen, why the table at
// nutr.dat cannot be loaded, naming it as the user knows it. The program shows only the
// loader's short message and waits for a key, so this is said before it starts; the table
// is a file in memory, and reading it twice costs nothing worth keeping it for.
void tell_why_the_table_fails(const char* shown_name) {
    const auto scratch = std::make_unique<orbalix::FoodTable>();
    const std::string fault = load_fault(shown_name, *scratch);
    if (!fault.empty()) std::fprintf(stderr, "%s\n", fault.c_str());
}

// Tells the page whether the meal file at meal_path can be used with the table, and why not;
// nothing is shown. The exit status is 0 when it can.
int check_meal(const char* shown_name, const char* meal_path) {
    const auto foods = std::make_unique<orbalix::FoodTable>();
    std::string fault = load_fault(shown_name, *foods);
    if (fault.empty()) fault = orbalix::meal_file_fault(meal_path, *foods);
    if (!fault.empty()) orbalix_host_meal_fault(fault.data(), fault.size());
    const int status = fault.empty() ? 0 : 1;
    orbalix_host_ended(status);
    return status;
}

}  // namespace

// The program in a web page: orbalix [--check-meal] FOLDER NAME MEAL. The page names the
// folder of the virtual file system that holds the chosen nutr.dat (the loader reads it from
// there as from the current folder), the name the user knows the table by (a file's name,
// an address) and the meal file it keeps for that table. With --check-meal the program only
// says whether that meal file can be used with the table.
int main(int argc, char** argv) {
    const bool checking = argc > 1 && std::strcmp(argv[1], "--check-meal") == 0;
    if (checking) ++argv, --argc;
    const char* const shown_name = argc > 2 ? argv[2] : orbalix::FOOD_FILE_NAME;
    const char* const meal_path = argc > 3 ? argv[3] : "";
    // A folder that does not exist leaves the loader to report that nutr.dat cannot be opened.
    if (argc > 1) (void)chdir(argv[1]);
    if (checking) return check_meal(shown_name, meal_path);
    tell_why_the_table_fails(shown_name);
    orbalix::WebPlatform platform;
    orbalix::WebMealStore meal_store{meal_path, shown_name};
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(platform);
    session->meal_store = &meal_store;
    const orbalix::ProgramEnd end = orbalix::run_program(*session);
    orbalix_host_ended(end.status);
    return end.status;
}
