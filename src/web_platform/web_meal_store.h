#pragma once

#include <string>
#include <vector>

#include "data/meal_file.h"
#include "session/meal_store.h"

namespace orbalix {

// The meal a web page keeps for its table, in the browser's storage: the program starts on
// the meal file the page puts in the program's file system, and after each change hands the
// page the meal as a file's text (to keep) and as CSV (for its panel and its download).
class WebMealStore : public MealStore {
public:
    // The meal file at path, read now (a missing file is an empty meal), for the table that
    // the heading comment names.
    WebMealStore(const char* path, std::string table_name);

    // The meal the file names in foods, shown on the page; an empty meal when the file
    // cannot be used, and the page is told why. Always true: a page goes on with an empty
    // meal rather than end.
    [[nodiscard]] bool start(const FoodTable& foods, Meal& meal) override;

    // Hands the page the meal as it now stands; false when the page could not keep it.
    [[nodiscard]] bool keep(const Meal& meal, const FoodTable& foods) override;

private:
    std::string table_name_;
    MealFileReading reading_;
};

// Why the meal file at path cannot be used with foods, in words ("" when it can).
[[nodiscard]] std::string meal_file_fault(const char* path, const FoodTable& foods);

}  // namespace orbalix
