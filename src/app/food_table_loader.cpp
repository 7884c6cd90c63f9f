#include "app/food_table_loader.h"

#include "app/table_choice.h"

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
    write_text(con, " ");
    write_text(con, load_failure_words(result));
    return result;
}

std::string_view load_failure_words(const FoodFileResult& result) {
    switch (result.outcome) {
        case FoodFileOutcome::LOADED: return {};
        case FoodFileOutcome::OPEN_FAILED: return "Error Opening NUTR.DAT";
        case FoodFileOutcome::READ_FAILED: return "Error Reading NUTR.DAT";
    }
    return {};
}

std::string load_failure_message(std::string_view path, const FoodFileResult& result) {
    if (result.outcome == FoodFileOutcome::LOADED) return {};
    return std::string{load_failure_words(result)} + ": " +
           food_file_failure_cause(shown_name(path), result);
}

}  // namespace orbalix
