#pragma once

#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// Where a running program keeps its meal as it changes, so that a later run starts on it
// again: a meal file, a web page's storage. A program without one keeps its meal in memory.
class MealStore {
public:
    virtual ~MealStore() = default;

    // Once the food table is loaded: puts the kept meal, its names looked up in foods, into
    // meal. False when the kept meal cannot be used and the program must end without it.
    [[nodiscard]] virtual bool start(const FoodTable& foods, Meal& meal) = 0;

    // After a change of the meal (an entry taken, an entry removed, the meal emptied): keeps
    // the meal as it now stands. False when it could not be kept.
    [[nodiscard]] virtual bool keep(const Meal& meal, const FoodTable& foods) = 0;
};

}  // namespace orbalix
