#include <emscripten/emscripten.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/food_table_loader.h"
#include "app/program.h"
#include "data/food_table_file.h"
#include "data/meal_list.h"
#include "web_platform/browser_host.h"
#include "web_platform/web_platform.h"

namespace {

// The session of the running program, for the page's questions while the program waits.
const orbalix::Session* running_session = nullptr;

}  // namespace

// How many entries the meal holds: the page asks before it starts the program again on
// another table, to say whether a meal is lost.
extern "C" EMSCRIPTEN_KEEPALIVE int orbalix_meal_entry_count() {
    return running_session != nullptr ? orbalix::entry_count(running_session->meal.slots) : 0;
}

// The program in a web page: orbalix FOLDER [NAME]. The page names the folder of the virtual
// file system that holds the chosen nutr.dat (the loader reads it from there as from the
// current folder) and the name the user knows the table by (a file's name, an address).
int main(int argc, char** argv) {
    // A folder that does not exist leaves the loader to report that nutr.dat cannot be opened.
    if (argc > 1) (void)chdir(argv[1]);
    orbalix::WebPlatform platform;
    // The session is large (the whole food table), so it lives on the heap, made once.
    const auto session = std::make_unique<orbalix::Session>(platform);
    running_session = session.get();
    const orbalix::FoodFileResult load = orbalix::start_program(*session, orbalix::FOOD_FILE_NAME);
    // Standard error, which the page shows beside the screen, says why the table cannot be
    // loaded, naming it as the user knows it, while the program waits for a key.
    const std::string why =
        orbalix::load_failure_message(argc > 2 ? argv[2] : orbalix::FOOD_FILE_NAME, load);
    if (!why.empty()) std::fprintf(stderr, "%s\n", why.c_str());
    const orbalix::ProgramEnd end = orbalix::finish_program(*session, load);
    running_session = nullptr;
    orbalix_host_ended(end.status);
    return end.status;
}
