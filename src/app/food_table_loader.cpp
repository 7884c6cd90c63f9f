#include "app/food_table_loader.h"

namespace orbalix {

FoodFileResult load_food_table(Session& session, const char* path) {
    Console& con = session.console;
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    const FoodFileResult result = read_food_file(path, session.foods);
    if (result.outcome == FoodFileOutcome::LOADED) return result;
    beep(con, ERROR_CUE);
    move_cursor(con, 5, 24);
    // The message gets an attribute of its own: the grey fill of the title screen under it
    // would make it grey on grey.
    set_attribute(con, BLACK_ON_GREY);
    write_text(con, result.outcome == FoodFileOutcome::OPEN_FAILED ? " Error Opening NUTR.DAT"
                                                                   : " Error Reading NUTR.DAT");
    return result;
}

}  // namespace orbalix
