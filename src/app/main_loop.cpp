#include "app/main_loop.h"

#include "console/frame_screens.h"
#include "entry/food_selector.h"
#include "entry/weight_entry.h"
#include "report/printed_report.h"
#include "views/analysis_viewer.h"

namespace orbalix {
namespace {

// Hands the changed meal to the store that keeps it, where there is one.
void keep_meal(Session& session) {
    if (session.meal_store == nullptr) return;
    (void)session.meal_store->keep(session.meal, session.foods);
}

}  // namespace

void run_main_loop(Session& session) {
    for (;;) {
        const std::int16_t chosen = select_food(session);
        if (chosen == CMD_EXIT) return;
        if (chosen == CMD_CLEAR) {
            clear_meal(session.meal);
            session.meal.next_slot = 1;
            keep_meal(session);
            continue;
        }
        // The analysis and the report leave their own screens behind; the selector draws its
        // fields and the food list on the redrawn main screen when it starts again.
        if (chosen == CMD_ANALYSIS) {
            // Del on the analysis pages is the one change they can make.
            const MealList before = session.meal.slots;
            if (show_analysis(session)) draw_main_screen(session.console);
            if (session.meal.slots != before) keep_meal(session);
            continue;
        }
        if (chosen == CMD_PRINT) {
            print_report(session);
            draw_main_screen(session.console);
            continue;
        }
        if (entry_count(session.meal.slots) == MEAL_CAPACITY) {
            // A full meal takes no more entries: an append would overwrite the 50th.
            beep(session.console, ERROR_CUE);
            continue;
        }
        const std::int16_t grams = enter_weight(session);
        if (grams == WEIGHT_ABANDONED) continue;
        append_meal_entry(session.meal, chosen, grams);
        keep_meal(session);
    }
}

}  // namespace orbalix
