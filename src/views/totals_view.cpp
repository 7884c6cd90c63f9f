/*
 * Sums the whole meal once, then repaints an entry page already on the screen into the totals
 * page. It writes the key line, the food and weight rows and the amounts; the nutrient labels and
 * leader lines stay from draw_analysis_frame, which must therefore have run first. It returns
 * after one key.
 */
#include "views/totals_view.h"

#include "data/amounts.h"
#include "data/nutrients.h"
#include "views/amount_fields.h"

namespace orbalix {
namespace {

// The totals over the entries from slot 1 up to the first empty slot, at most slot 50.
NutrientTotals meal_totals(const Session& session) {
    NutrientTotals totals;
    for (int slot = 1; slot <= MEAL_CAPACITY; ++slot) {
        const MealEntry& entry = session.meal.slots[static_cast<std::size_t>(slot)];
        if (entry.food == 0) break;
        totals.add(entry.grams, session.foods[static_cast<std::size_t>(entry.food)]);
    }
    return totals;
}

}  // namespace

void show_totals(Session& session) {
    Console& con = session.console;
    const NutrientTotals totals = meal_totals(session);

    set_attribute(con, WHITE_ON_GREY_BLINK);
    // Clears the same 46 cells that the frame's key line fills, since the prompt drawn next covers
    // only 27 of them.
    print_field(con, 17, 24, 46, "");
    set_attribute(con, YELLOW_ON_RED);
    print_field(con, 27, 24, 27, " Press Any Key To Continue ");

    set_attribute(con, WHITE_ON_BLUE);
    print_field(con, 1, 7, SCREEN_COLUMNS, "");
    print_field(con, 1, 8, SCREEN_COLUMNS, "");
    set_attribute(con, YELLOW_ON_RED);
    print_field(con, 7, 7, 11, " T O T A L ");

    set_attribute(con, WHITE_ON_BLUE);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const Nutrient& n = nutrient(k);
        if (n.switched_on_screen)
            show_total_amount(con, 8 + k, totals.total(k), n.totals_base, n.totals_large);
        else
            show_total_grams(con, 8 + k, totals.total(k));
    }

    static_cast<void>(read_key(con));
}

}  // namespace orbalix
