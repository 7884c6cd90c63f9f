#pragma once

#include <string_view>

namespace orbalix {

// Where a meal is kept between runs, as the text of its meal file: a file on disk for the
// terminal program, the browser's storage for the web page. main() gives the session one.
class MealStorage {
public:
    virtual ~MealStorage() = default;
    // Puts text in place of what was kept, whole or not at all; false when it could not.
    [[nodiscard]] virtual bool keep(std::string_view text) = 0;
};

}  // namespace orbalix
