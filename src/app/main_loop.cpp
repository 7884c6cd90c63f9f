#include "app/main_loop.h"

#include "console/frame_screens.h"
#include "entry/food_selector.h"
#include "entry/weight_entry.h"
#include "report/printed_report.h"
#include "views/analysis_viewer.h"

namespace orbalix {

void run_main_loop(Session& session) {
    for (;;) {
        const std::int16_t chosen = select_food(session);
        if (chosen == CMD_EXIT) return;
        if (chosen == CMD_CLEAR) {
            clear_meal(session.meal);
            keep_meal(session);
            continue;
        }
        // The analysis and the report leave their own screens behind; the selector draws its
        // fields and the food list on the redrawn main screen when it starts again.
        if (chosen == CMD_ANALYSIS) {
            if (show_analysis(session)) draw_main_screen(session.console);
            continue;
        }
        if (chosen == CMD_PRINT) {
            print_report(session);
            draw_main_screen(session.console);
            continue;
        }
        // A full meal asks for no weight: the food is refused with the error cue, which keys
        // already typed ahead do not wait out, as for a refused letter.
        if (!meal_has_room(session.meal)) {
            beep_refusal(session.console, ERROR_CUE);
            continue;
        }
        const std::int16_t grams = enter_weight(session);
        // The meal had room a moment ago, so the append is taken.
        if (grams != WEIGHT_ABANDONED) {
            static_cast<void>(append_meal_entry(session.meal, chosen, grams));
            keep_meal(session);
        }
    }
}

}  // namespace orbalix
