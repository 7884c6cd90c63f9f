/*
 * Runs one session from title screen to restored terminal. start_program sets the screen up and
 * loads the table; finish_program takes that result, runs the main loop or waits for a key, and
 * shuts down whichever way that part ended. The ProgramEnd is filled in along the way, for the
 * caller to report from.
 */
#include "app/program.h"

#include <utility>

#include "app/food_table_loader.h"
#include "app/main_loop.h"
#include "console/frame_screens.h"

namespace orbalix {
namespace {

void run_after_start(Session& session, ProgramEnd& end) {
    Console& con = session.console;
    if (end.load.outcome != FoodFileOutcome::LOADED) {
        // Set before the wait for a key: read_char may leave by InputClosed, and end, passed by
        // reference, still carries the status out.
        end.status = 1;
        (void)read_char(con);
        return;
    }
    // A null storage means the session keeps no meal, and the cleared one from start_program
    // stands.
    if (session.keeping.storage != nullptr) {
        MealResolution start = resolve_meal(session.keeping.kept, session.foods);
        if (!start.ok) {
            end.status = 1;
            end.meal_refused = true;
            end.meal_fault = std::move(start.fault);
            // Returning before the main loop leaves session.meal cleared and the kept file
            // unwritten by it.
            return;
        }
        session.meal = start.meal;
    }
    clear_screen(con);
    draw_main_screen(con);
    run_main_loop(session);
}

void shut_down(Console& con) {
    set_attribute(con, WHITE_ON_BLACK);
    clear_screen(con);
    set_cursor_shape(con, con.saved_cursor_shape);
    con.platform.present(con.screen);
}

}  // namespace

FoodFileResult start_program(Session& session, const char* table_path) {
    Console& con = session.console;
    set_text_mode(con);
    // Must be read before load_food_table hides the cursor, as shut_down puts this shape back.
    con.saved_cursor_shape = read_cursor_shape(con);
    draw_title_screen(con);
    clear_meal(session.meal);
    // The title screen is on view before the load starts, which may take long on a slow disk.
    con.platform.present(con.screen);
    const FoodFileResult load = load_food_table(session, table_path);
    if (load.outcome != FoodFileOutcome::LOADED) write_text(con, " - Press Any Key \n");
    return load;
}

ProgramEnd finish_program(Session& session, const FoodFileResult& load) {
    ProgramEnd end;
    end.load = load;
    try {
        run_after_start(session, end);
    } catch (const InputClosed&) {
        // No key can come any more: leave as a confirmed exit would.
    }
    // Outside the try, so that the screen and cursor are restored after closed input too.
    shut_down(session.console);
    end.meal_unsaved = session.keeping.unsaved;
    return end;
}

ProgramEnd run_program(Session& session, const char* table_path) {
    const FoodFileResult load = start_program(session, table_path);
    return finish_program(session, load);
}

}  // namespace orbalix
