#pragma once

#include "console/console.h"
#include "data/food_record.h"
#include "data/meal_list.h"
#include "session/meal_keeping.h"

namespace orbalix {

// One running program: its console, its food table, the meal being built and where it is kept.
struct Session {
    Console console;
    FoodTable foods{};
    Meal meal{};
    MealKeeping keeping{};

    explicit Session(Platform& platform) : console{platform} {}
};

}  // namespace orbalix
