/*
 * Builds the meal's CSV afresh for each hand-over to the page; the last argument is 1 with text to
 * keep, 0 with none at the start.
 */
#include "web_platform/web_meal_storage.h"

#include <string>

#include "report/meal_csv.h"
#include "web_platform/browser_host.h"

namespace orbalix {

bool WebMealStorage::keep(std::string_view text) {
    const std::string csv = meal_csv(meal_, foods_);
    return orbalix_host_meal(text.data(), text.size(), csv.data(), csv.size(), 1) != 0;
}

void show_starting_meal(const Meal& meal, const FoodTable& foods) {
    const std::string csv = meal_csv(meal, foods);
    (void)orbalix_host_meal(nullptr, 0, csv.data(), csv.size(), 0);
}

}  // namespace orbalix
