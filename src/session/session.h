#pragma once

#include "console/console.h"
#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// One running program: its console, its food table and the meal being built.
struct Session {
    Console console;
    FoodTable foods{};
    Meal meal{};

    explicit Session(Platform& platform) : console{platform} {}
};

}  // namespace orbalix
