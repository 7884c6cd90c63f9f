#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "app/food_table_loader.h"
#include "app/meal_file_reader.h"
#include "app/program.h"
#include "data/food_table_file.h"
#include "data/meal_file.h"
#include "web_platform/browser_host.h"
#include "web_platform/web_meal_storage.h"
#include "web_platform/web_platform.h"

namespace {

// The bytes of the meal file the page put at path, one past the size a meal file may have,
// so that a larger one is refused as such; none when there is no such file.
std::string meal_file_bytes(const char* path) {
    std::string bytes;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen(path, "rb"), std::fclose};
    if (!file) return bytes;
    bytes.resize(orbalix::MEAL_FILE_MAX_BYTES + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
}

// The meal file at path read and its names looked up in foods: the meal and the file's text,
// or the fault message that says why it cannot be used, naming the file as shown_name.
struct KeptMeal {
    orbalix::MealFileText text;
    orbalix::Meal meal;
    std::string fault;
};
KeptMeal read_kept_meal(const char* path, const char* shown_name, const orbalix::FoodTable& foods) {
    orbalix::MealFileReading reading = orbalix::read_meal_text(meal_file_bytes(path));
    if (!reading.ok) return {{}, {}, orbalix::meal_file_fault_message(shown_name, reading.fault)};
    const orbalix::MealResolution resolution = orbalix::resolve_meal(reading.text, foods);
    if (!resolution.ok) return {{}, {}, orbalix::meal_file_fault_message(shown_name, resolution.fault)};
    return {std::move(reading.text), resolution.meal, {}};
}

// Tells the page whether the meal file can be used with the table, and why not; nothing is
// shown. The exit status is 0 when it can.
int check_meal(const char* table_name, const char* meal_path, const char* meal_name) {
    const auto foods = std::make_unique<orbalix::FoodTable>();
    const orbalix::FoodFileResult load = orbalix::read_food_file(orbalix::FOOD_FILE_NAME, *foods);
    std::string fault = orbalix::load_failure_message(table_name, load);
    if (fault.empty()) fault = read_kept_meal(meal_path, meal_name, *foods).fault;
    if (!fault.empty()) orbalix_host_meal_fault(fault.data(), fault.size());
    const int status = fault.empty() ? 0 : 1;
    orbalix_host_ended(status);
    return status;
}

}  // namespace

// The program in a web page: orbalix [--check-meal] FOLDER NAME MEAL MEAL_NAME. The page
// names the folder of the virtual file system that holds the chosen nutr.dat (the loader
// reads it from there as from the current folder), the name the user knows the table by (a
// file's name, an address), and the meal file it keeps for that table with the name the
// user knows it by. With --check-meal the program only tells the page whether that meal file
// can be used with the table (exit status 0).
int main(int argc, char** argv) {
    const bool checking = argc > 1 && std::strcmp(argv[1], "--check-meal") == 0;
    if (checking) {
        ++argv;
        --argc;
    }
    const char* const table_name = argc > 2 ? argv[2] : orbalix::FOOD_FILE_NAME;
    const char* const meal_path = argc > 3 ? argv[3] : "";
    const char* const meal_name = argc > 4 ? argv[4] : meal_path;
    // A folder that does not exist leaves the loader to report that nutr.dat cannot be opened.
    if (argc > 1) (void)chdir(argv[1]);
    if (checking) return check_meal(table_name, meal_path, meal_name);

    orbalix::WebPlatform platform;
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(platform);
    orbalix::WebMealStorage storage{session->meal, session->foods};
    const orbalix::FoodFileResult load = orbalix::start_program(*session, orbalix::FOOD_FILE_NAME);
    // Standard error, which the page shows beside the screen, says why the table cannot be
    // loaded, naming it as the user knows it, while the program waits for a key.
    const std::string why = orbalix::load_failure_message(table_name, load);
    if (!why.empty()) {
        std::fprintf(stderr, "%s\n", why.c_str());
    } else {
        // A kept meal that cannot be used is said beside the screen, and the program starts
        // on an empty meal rather than end: the page has no other way to start.
        KeptMeal kept = read_kept_meal(meal_path, meal_name, session->foods);
        if (!kept.fault.empty()) orbalix_host_meal_fault(kept.fault.data(), kept.fault.size());
        show_starting_meal(kept.meal, session->foods);
        session->keeping = {&storage, table_name, std::move(kept.text), false};
    }
    const orbalix::ProgramEnd end = orbalix::finish_program(*session, load);
    orbalix_host_ended(end.status);
    return end.status;
}
