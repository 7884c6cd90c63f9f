#include "app/food_table_loader.h"

#include "data/food_table_file.h"

namespace orbalix {

int load_food_table(Session& session) {
    Console& con = session.console;
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    const FoodFileOutcome outcome = read_food_file(FOOD_FILE_NAME, session.foods);
    if (outcome == FoodFileOutcome::LOADED) return 1;
    beep(con, ERROR_CUE);
    move_cursor(con, 5, 24);
    write_stdout(con, outcome == FoodFileOutcome::OPEN_FAILED ? " Error Opening NUTR.DAT"
                                                              : " Error Reading NUTR.DAT");
    return 0;
}

}  // namespace orbalix
