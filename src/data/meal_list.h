#pragma once

#include <array>
#include <cstdint>

namespace orbalix {

inline constexpr int MEAL_CAPACITY = 50;

// One meal entry: a food number (0 marks an empty slot) and its weight in grams.
struct MealEntry {
    std::int16_t food = 0;
    std::int16_t grams = 0;
    friend bool operator==(const MealEntry&, const MealEntry&) = default;
};

// Slots 0..50; slot 0 is never filled, slots 1..entry_count hold the entries without gaps.
using MealList = std::array<MealEntry, MEAL_CAPACITY + 1>;

// The meal list with the slot the next append writes (1..50).
struct Meal {
    MealList slots{};
    std::int16_t next_slot = 1;
};

// The number of filled slots counted from slot 1 up to the first empty one.
[[nodiscard]] int entry_count(const MealList& slots);

// Empties the meal: every slot, and next_slot back to 1.
void clear_meal(Meal& meal);

// Whether the meal holds fewer than 50 entries, so that an append is taken.
[[nodiscard]] bool meal_has_room(const Meal& meal);

// Writes the entry into slot next_slot, advances next_slot (at most to 50) and returns true;
// a full meal refuses the entry, stays as it is and returns false.
[[nodiscard]] bool append_meal_entry(Meal& meal, std::int16_t food, std::int16_t grams);

// Removes the entry at position (1..50) and closes the gap; next_slot follows the new count.
// A position that holds no entry changes nothing.
void remove_meal_entry(Meal& meal, int position);

}  // namespace orbalix
