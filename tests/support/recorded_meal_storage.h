#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "console/meal_storage.h"

namespace orbalix {

// A meal storage for tests: records every text it keeps, and fails as often as it is told.
class RecordedMealStorage : public MealStorage {
public:
    bool keep(std::string_view text) override {
        ++tries;
        if (failures > 0) {
            --failures;
            return false;
        }
        kept.emplace_back(text);
        return true;
    }
    int failures = 0;  // how many keeps from now on fail
    int tries = 0;
    std::vector<std::string> kept;
};

}  // namespace orbalix
