#include "session/meal_keeping.h"

#include <array>
#include <cstdint>

#include "console/popups.h"
#include "session/session.h"

namespace orbalix {

void keep_meal(Session& session) {
    MealKeeping& keeping = session.keeping;
    if (keeping.storage == nullptr) return;
    const std::string text = write_meal_text(session.meal, session.foods, keeping.kept.comments, keeping.table_name);
    keeping.unsaved = false;
    // The prompt may stand over an analysis page (after Del) as well as the main screen, so
    // row 22 is given back as it was rather than left blanked in the main screen's grey.
    constexpr int ROW = FAULT_PROMPT_ROW;
    std::array<std::uint8_t, SCREEN_COLUMNS * 2> under{};
    save_screen_rect(session.console, 1, ROW, SCREEN_COLUMNS, ROW, under);
    while (!keeping.storage->keep(text)) {
        const std::uint8_t answer = ask_about_fault(session.console, MEAL_NOT_SAVED, {});
        restore_screen_rect(session.console, 1, ROW, SCREEN_COLUMNS, ROW, under);
        if (answer != 'R') {
            keeping.unsaved = true;
            return;
        }
    }
}

}  // namespace orbalix
