#include "web_platform/web_meal_store.h"

#include <cstdio>
#include <memory>
#include <utility>

#include "report/meal_csv.h"
#include "web_platform/browser_host.h"

namespace orbalix {
namespace {

// The bytes of the file at path, one past the size a meal file may have at most, so that a
// larger one is refused as such; "" when there is no such file.
std::string file_bytes(const char* path) {
    std::string bytes;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{std::fopen(path, "rb"), std::fclose};
    if (!file) return bytes;
    bytes.resize(MEAL_FILE_MAX_BYTES + 1);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    return bytes;
}

std::string in_words(const MealFileFault& fault) {
    return fault.line == 0 ? fault.cause : "line " + std::to_string(fault.line) + ": " + fault.cause;
}

// The meal the reading names in foods, or the fault that keeps it from being used.
MealResolution resolve(const MealFileReading& reading, const FoodTable& foods) {
    if (!reading.ok) return MealResolution{false, Meal{}, reading.fault};
    return resolve_meal(reading.text, foods);
}

}  // namespace

WebMealStore::WebMealStore(const char* path, std::string table_name)
    : table_name_{std::move(table_name)}, reading_{read_meal_text(file_bytes(path))} {}

bool WebMealStore::start(const FoodTable& foods, Meal& meal) {
    const MealResolution resolution = resolve(reading_, foods);
    if (resolution.ok) {
        meal = resolution.meal;
    } else {
        const std::string fault = in_words(resolution.fault);
        orbalix_host_meal_fault(fault.data(), fault.size());
        clear_meal(meal);
        meal.next_slot = 1;
        // The comments of a file that was refused are not the meal's any more.
        reading_ = MealFileReading{};
    }
    const std::string csv = meal_csv(meal, foods);
    (void)orbalix_host_meal(nullptr, 0, csv.data(), csv.size(), 0);
    return true;
}

bool WebMealStore::keep(const Meal& meal, const FoodTable& foods) {
    const std::string text = write_meal_text(meal, foods, reading_.text.comments, table_name_);
    const std::string csv = meal_csv(meal, foods);
    return orbalix_host_meal(text.data(), text.size(), csv.data(), csv.size(), 1) != 0;
}

std::string meal_file_fault(const char* path, const FoodTable& foods) {
    const MealResolution resolution = resolve(read_meal_text(file_bytes(path)), foods);
    return resolution.ok ? std::string{} : in_words(resolution.fault);
}

}  // namespace orbalix
