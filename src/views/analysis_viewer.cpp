#include "views/analysis_viewer.h"

#include "console/popups.h"
#include "views/analysis_page.h"
#include "views/totals_view.h"

namespace orbalix {
namespace {

bool slot_empty(const Session& session, int position) {
    return session.meal.slots[static_cast<std::size_t>(position)].food == 0;
}

}  // namespace

bool show_analysis(Session& session) {
    if (slot_empty(session, 1)) return false;
    Console& con = session.console;
    draw_analysis_frame(con);

    // 0 only once the list has become empty here; 51 ends the pages.
    int position = 1;
    while (position <= MEAL_CAPACITY) {
        // One step back, never more: after PgDn past the last entry, or after the last entry
        // was removed. An emptied list rests on position 0, the always-empty slot.
        if (position > 0 && slot_empty(session, position)) --position;
        write_entry_page(session, position);

        const KeyCode key = read_key(con);
        if (key == KEY_DEL) {
            // The position stays: it now holds the entry that followed the removed one.
            if (confirm_action(con, "DELETE") && !slot_empty(session, position)) {
                remove_meal_entry(session.meal, position);
                keep_meal(session);
            }
        } else if (key == KEY_PGDN) {
            ++position;
        } else if (key == KEY_PGUP) {
            if (position > 1) --position;
        } else if (key == KEY_ESC) {
            break;
        }
    }

    show_totals(session);
    return true;
}

}  // namespace orbalix
