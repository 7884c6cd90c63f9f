// Keeping the meal: each change of a --meal run writes the whole meal file durably (a new
// file flushed to disk, renamed over the old, the folder flushed) before the next screen
// shows, so its time is a pause the user sees after Enter. Measured on the bundled table, in
// a folder made in the folder given as the argument (the current one by default, so that it
// is the disk a user's meal file would be on): the text of a 50-entry meal, the time to
// form it, and the time of a keep, median and 95th percentile over KEEPS writes.
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "data/food_table_file.h"
#include "data/meal_file.h"
#include "file_storage/meal_file_store.h"
#include "support/figures.h"

namespace orbalix::bench {
namespace {

constexpr int KEEPS = 200;
constexpr double GOAL_MS = 50.0;  // well under the pause between two typed entries

double milliseconds_since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace
}  // namespace orbalix::bench

int main(int argc, char** argv) {
    using namespace orbalix;
    using namespace orbalix::bench;
    static FoodTable foods{};
    if (read_food_file(ORBALIX_DATA_DIR "/nutr.dat", foods).outcome != FoodFileOutcome::LOADED) {
        std::fputs("meal_keep: cannot read the bundled table\n", stderr);
        return 1;
    }
    Meal meal;
    for (int i = 1; i <= MEAL_CAPACITY; ++i)
        (void)append_meal_entry(meal, static_cast<std::int16_t>(i * 10), static_cast<std::int16_t>(i * 37));

    std::string folder = (std::filesystem::path(argc > 1 ? argv[1] : ".") / "meal-keep-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        std::perror("meal_keep: mkdtemp");
        return 1;
    }
    int status = 0;
    {
        MealFileOpening opening = open_meal_file(folder + "/today.meal", MEAL_FILE_MAX_BYTES);
        std::vector<double> forms, keeps;
        std::string text;
        for (int i = 0; i < KEEPS && opening.store; ++i) {
            const auto formed = std::chrono::steady_clock::now();
            text = write_meal_text(meal, foods, {"# a comment of the user's own"}, "nutr.dat");
            forms.push_back(milliseconds_since(formed));
            const auto kept = std::chrono::steady_clock::now();
            if (!opening.store->keep(text)) {
                std::fprintf(stderr, "meal_keep: %s\n", opening.store->last_failure().c_str());
                status = 1;
                break;
            }
            keeps.push_back(milliseconds_since(kept));
        }
        if (status == 0 && !keeps.empty()) {
            print_figure("meal file of 50 entries", format_figure("%.0f bytes", static_cast<double>(text.size())));
            print_figure("time to form a 50-entry meal's text, median", format_figure("%.3f ms", percentile(forms, 0.5)));
            const double median = percentile(keeps, 0.5);
            const double p95 = percentile(keeps, 0.95);
            print_figure("time to keep a 50-entry meal (durable write), median", format_figure("%.2f ms", median),
                         format_figure("< %.0f ms", GOAL_MS), median < GOAL_MS);
            print_figure("time to keep a 50-entry meal (durable write), 95th percentile",
                         format_figure("%.2f ms", p95), format_figure("< %.0f ms", GOAL_MS), p95 < GOAL_MS);
        }
    }
    std::filesystem::remove_all(folder);
    return status;
}
