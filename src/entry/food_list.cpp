/*
 * Draws a window of seven foods, the first on a coloured bar.
 */
#include "entry/food_list.h"

namespace orbalix {

void draw_food_list(Session& session, int first) {
    Console& con = session.console;
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    set_attribute(con, YELLOW_ON_RED);
    put_cell(con, 17, 11, YELLOW_ON_RED, ' ');
    put_cell(con, 65, 11, YELLOW_ON_RED, ' ');
    for (int k = 0; k < 7; ++k) {
        const int n = first + k;
        // With first at 499, three rows show foods and the last four are blank.
        const std::string_view name =
            n <= FOOD_COUNT ? session.foods[static_cast<std::size_t>(n)].name() : std::string_view{};
        print_field(con, 18, 11 + k, 47, name);
        // Takes effect from the second row on.
        set_attribute(con, WHITE_ON_BLUE);
    }
}

}  // namespace orbalix
