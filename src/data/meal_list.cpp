/*
 * Keeps a meal's entries packed from slot 1, so that the first empty slot ends the list and a
 * filled slot 50 means full.
 */
#include "data/meal_list.h"

#include <algorithm>

namespace orbalix {
namespace {

// Held at 50, so that next_slot names a real slot even when full: 3 gives 4, but 49 and 50 both
// give 50.
std::int16_t next_slot_for(int count) {
    return static_cast<std::int16_t>(std::min(count + 1, MEAL_CAPACITY));
}

}  // namespace

int entry_count(const MealList& slots) {
    int count = 0;
    while (count < MEAL_CAPACITY && slots[static_cast<std::size_t>(count + 1)].food != 0) ++count;
    return count;
}

void clear_meal(Meal& meal) { meal = Meal{}; }

bool meal_has_room(const Meal& meal) { return meal.slots[MEAL_CAPACITY].food == 0; }

bool append_meal_entry(Meal& meal, std::int16_t food, std::int16_t grams) {
    if (!meal_has_room(meal)) return false;
    meal.slots[static_cast<std::size_t>(meal.next_slot)] = MealEntry{food, grams};
    meal.next_slot = next_slot_for(meal.next_slot);
    return true;
}

void remove_meal_entry(Meal& meal, int position) {
    if (position < 1 || position > MEAL_CAPACITY) return;
    if (meal.slots[static_cast<std::size_t>(position)].food == 0) return;
    // Moves the later entries down one; at position 50 there are none, and only the clearing below
    // acts.
    std::copy(meal.slots.begin() + position + 1, meal.slots.end(), meal.slots.begin() + position);
    meal.slots[MEAL_CAPACITY] = MealEntry{};
    meal.next_slot = next_slot_for(entry_count(meal.slots));
}

}  // namespace orbalix
