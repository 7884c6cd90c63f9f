#include "app/program.h"

#include "app/food_table_loader.h"
#include "app/main_loop.h"
#include "console/frame_screens.h"

namespace orbalix {
namespace {

void start_and_run(Session& session) {
    Console& con = session.console;
    set_text_mode(con);
    con.saved_cursor_shape = read_cursor_shape(con);
    draw_title_screen(con);
    clear_meal(session.meal);
    if (load_food_table(session) == 0) {
        write_stdout(con, " - Press Any Key \n");
        (void)read_char(con);
        return;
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

void run_program(Session& session) {
    try {
        start_and_run(session);
    } catch (const InputClosed&) {
        // No key can come any more: leave as a confirmed exit would.
    }
    shut_down(session.console);
}

}  // namespace orbalix
