#pragma once

#include <string_view>

#include "console/meal_storage.h"
#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// The meal a web page keeps for its table, in the browser's storage. After each change the
// page is handed the meal as a file's text (to keep) and as CSV (for its panel and its
// download).
class WebMealStorage : public MealStorage {
public:
    // Storage for the meal of this session, whose CSV it makes from the session's foods.
    WebMealStorage(const Meal& meal, const FoodTable& foods) : meal_{meal}, foods_{foods} {}

    // Hands the page the text and the meal's CSV; false when the page could not keep it.
    [[nodiscard]] bool keep(std::string_view text) override;

private:
    const Meal& meal_;
    const FoodTable& foods_;
};

// Hands the page the CSV of the meal the program starts on, to show.
void show_starting_meal(const Meal& meal, const FoodTable& foods);

}  // namespace orbalix
