// Random meal files into the meal file's reader. Whatever it accepts and a table resolves
// is written back and read again: the same meal and the same comments come back, so that a
// meal the program keeps is a meal it starts with. The table has twins, a food named as one
// of them is written with its number, a food without a name and names with code page glyphs,
// so that every written form is met.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "data/meal_file.h"
#include "support/food_fixtures.h"

namespace {

void check(bool holds) {
    if (!holds) std::abort();
}

const orbalix::FoodTable& table() {
    static const orbalix::FoodTable FOODS = orbalix::make_food_table(
        {"APPLES, RAW", "BREAD", "BREAD", "", "CAF\x90 \x01", " LEADING", "TRAILING ", "BREAD  [#2]"});
    return FOODS;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace orbalix;
    const MealFileReading reading =
        read_meal_text(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!reading.ok) {
        check(!reading.fault.cause.empty());
        return 0;
    }
    check(reading.text.entries.size() <= static_cast<std::size_t>(MEAL_CAPACITY));
    const MealResolution resolution = resolve_meal(reading.text, table());
    if (!resolution.ok) {
        check(resolution.fault.line >= 1 && !resolution.fault.cause.empty());
        return 0;
    }
    const std::string written = write_meal_text(resolution.meal, table(), reading.text.comments, "t.dat");
    const MealFileReading again = read_meal_text(written);
    check(again.ok && again.text.comments == reading.text.comments);
    const MealResolution back = resolve_meal(again.text, table());
    check(back.ok && back.meal.slots == resolution.meal.slots && back.meal.next_slot == resolution.meal.next_slot);
    return 0;
}
