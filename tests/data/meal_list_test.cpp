/*
 * Checks the list operations on a meal of 50 entries kept in slots 1 to 50, with slot 0 left
 * empty. Appending fills the slots from the front, removing shifts later entries down, and
 * clearing resets everything, so the entries stay without gaps. The entry count comes from the
 * slots, while next_slot is stored beside them; each operation must keep the two in step.
 */
#include "data/meal_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace orbalix {
namespace {

// A meal of count entries: entry i is food i with i * 10 grams.
Meal meal_of(int count) {
    // Food and grams differ in every entry, so a shifted or mixed-up slot shows. A count above 50
    // fails the expectation in the loop.
    Meal meal;
    for (int i = 1; i <= count; ++i)
        EXPECT_TRUE(append_meal_entry(meal, static_cast<std::int16_t>(i),
                                      static_cast<std::int16_t>(i * 10)));
    return meal;
}

// The food numbers in slots 1..50.
std::vector<int> foods_in(const Meal& meal) {
    std::vector<int> foods;
    for (int slot = 1; slot <= MEAL_CAPACITY; ++slot)
        foods.push_back(meal.slots[static_cast<std::size_t>(slot)].food);
    return foods;
}

// Pads the list with zeros to 50 numbers, the length foods_in returns, so the comparison also
// proves the slots behind the entries empty.
std::vector<int> foods_then_empty(std::initializer_list<int> foods) {
    std::vector<int> all(foods);
    all.resize(MEAL_CAPACITY, 0);
    return all;
}

TEST(MealList, AppendsFillTheSlotsInOrder) {
    struct Row {
        int appends;
        int count;
        std::int16_t next_slot;
    };
    // next_slot stops at 50: it has that value with 49 entries, when slot 50 is free, and with 50,
    // when it is taken. It cannot tell by itself whether there is room.
    for (const Row r : {Row{0, 0, 1}, Row{1, 1, 2}, Row{49, 49, 50}, Row{50, 50, 50}}) {
        const Meal meal = meal_of(r.appends);
        EXPECT_EQ(entry_count(meal.slots), r.count) << r.appends;
        EXPECT_EQ(meal.next_slot, r.next_slot) << r.appends;
        EXPECT_EQ(meal.slots[0], MealEntry{}) << r.appends;
        for (int slot = 1; slot <= MEAL_CAPACITY; ++slot) {
            const MealEntry want = slot <= r.count ? MealEntry{static_cast<std::int16_t>(slot),
                                                               static_cast<std::int16_t>(slot * 10)}
                                                   : MealEntry{};
            EXPECT_EQ(meal.slots[static_cast<std::size_t>(slot)], want)
                << r.appends << " appends, slot " << slot;
        }
    }
}

TEST(MealList, AFullMealRefusesAnAppendAndStaysAsItIs) {
    for (const int count : {0, 49, 50}) {
        Meal meal = meal_of(count);
        const Meal before = meal;
        const bool room = count < MEAL_CAPACITY;
        EXPECT_EQ(meal_has_room(meal), room) << count;
        EXPECT_EQ(append_meal_entry(meal, 7, 77), room) << count;
        // With room the append has changed the meal, so the comparison with the copy holds only
        // for the full one.
        if (room) continue;
        EXPECT_EQ(meal.slots, before.slots) << "the 50th entry is kept";
        EXPECT_EQ(meal.next_slot, 50);
        EXPECT_FALSE(meal_has_room(meal));
    }
}

TEST(MealList, ZeroGramsIsAnEntry) {
    Meal meal = meal_of(1);
    EXPECT_TRUE(append_meal_entry(meal, 9, 0));
    EXPECT_TRUE(append_meal_entry(meal, 3, 5));
    // The entry of 0 g stands between two others, so a count that took zero grams for an empty
    // slot would give 1 instead of 3.
    EXPECT_EQ(entry_count(meal.slots), 3);
}

TEST(MealList, RemovalClosesTheGap) {
    struct Row {
        int entries, position;
        std::vector<int> foods;
        std::int16_t next_slot;
    };
    // Foods 1 to 9 and 11 to 50 make 49 numbers; the zero added below stands for slot 50, which
    // the shift empties.
    std::vector<int> full_without_10;
    for (int food = 1; food <= 50; ++food)
        if (food != 10) full_without_10.push_back(food);
    full_without_10.push_back(0);
    const Row rows[] = {
        {3, 3, foods_then_empty({1, 2}), 3},
        {3, 1, foods_then_empty({2, 3}), 3},
        {3, 2, foods_then_empty({1, 3}), 3},
        {1, 1, foods_then_empty({}), 1},
        {50, 10, full_without_10, 50},
        {3, 4, foods_then_empty({1, 2, 3}), 4},  // no entry there: nothing changes
        {3, 50, foods_then_empty({1, 2, 3}), 4},
        {0, 1, foods_then_empty({}), 1},
    };
    for (const Row& r : rows) {
        Meal meal = meal_of(r.entries);
        remove_meal_entry(meal, r.position);
        EXPECT_EQ(foods_in(meal), r.foods) << r.entries << " entries, position " << r.position;
        EXPECT_EQ(meal.next_slot, r.next_slot) << r.entries << " entries, position " << r.position;
        EXPECT_EQ(meal.slots[0], MealEntry{});
    }
}

TEST(MealList, RemovalMovesTheGramsWithTheFood) {
    Meal meal = meal_of(50);
    // Entries 11 to 50 move down to slots 10 to 49, each with its own grams, and slot 50 must be
    // cleared, or food 50 would be listed twice.
    remove_meal_entry(meal, 10);
    EXPECT_EQ(meal.slots[10], (MealEntry{11, 110}));
    EXPECT_EQ(meal.slots[49], (MealEntry{50, 500}));
    EXPECT_EQ(meal.slots[50], MealEntry{});
    EXPECT_TRUE(append_meal_entry(meal, 99, 9));  // goes into the freed slot 50: full again
    EXPECT_EQ(meal.slots[50], (MealEntry{99, 9}));
    EXPECT_EQ(entry_count(meal.slots), 50);
    EXPECT_EQ(meal.next_slot, 50);
}

TEST(MealList, ClearEmptiesTheWholeMealAndTheNextAppendTakesSlotOne) {
    for (const int count : {3, 50}) {
        Meal meal = meal_of(count);
        clear_meal(meal);
        for (const MealEntry& entry : meal.slots) EXPECT_EQ(entry, MealEntry{}) << count;
        EXPECT_EQ(meal.next_slot, 1) << count;
        EXPECT_TRUE(append_meal_entry(meal, 4, 40));
        EXPECT_EQ(foods_in(meal), foods_then_empty({4})) << count;
    }
}

TEST(MealList, CountStopsAtTheFirstEmptySlot) {
    Meal meal = meal_of(5);
    meal.slots[3] = MealEntry{0, 40};  // only the food number marks a slot as empty
    // Slots 4 and 5 still hold foods but lie behind the empty slot 3, so only slots 1 and 2 count.
    // Code that empties a slot must therefore close the gap.
    EXPECT_EQ(entry_count(meal.slots), 2);
}

}  // namespace
}  // namespace orbalix
