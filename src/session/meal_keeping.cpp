#include "session/meal_keeping.h"

#include "console/popups.h"
#include "session/session.h"

namespace orbalix {

void keep_meal(Session& session) {
    MealKeeping& keeping = session.keeping;
    if (keeping.storage == nullptr) return;
    const std::string text = write_meal_text(session.meal, session.foods, keeping.kept.comments, keeping.table_name);
    keeping.unsaved = false;
    while (!keeping.storage->keep(text)) {
        if (ask_about_fault(session.console, MEAL_NOT_SAVED, {}) != 'R') {
            keeping.unsaved = true;
            return;
        }
    }
}

}  // namespace orbalix
