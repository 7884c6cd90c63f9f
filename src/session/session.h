#pragma once

#include "console/console.h"
#include "data/food_record.h"
#include "data/meal_list.h"
#include "session/meal_store.h"

namespace orbalix {

// One running program: its console, its food table, the meal being built and where that
// meal is kept (none: in memory only).
struct Session {
    Console console;
    FoodTable foods{};
    Meal meal{};
    MealStore* meal_store = nullptr;

    explicit Session(Platform& platform) : console{platform} {}
};

}  // namespace orbalix
