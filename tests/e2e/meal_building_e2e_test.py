"""Building a meal on the bundled food table in a real terminal: the search, the arrows, the
weight, the help window and the confirmation box, and leaving."""

import unittest

from meal_session import MealTestCase, food_field, list_window, snapshot, weight_digits
from orbalix_e2e import assert_cells_look
from tmux_harness import wait_for_exit

HELP_LINES = {  # row: (column, text) inside the help window's frame
    7: (12, "  H E L P  "),
    9: (14, "Esc - Clear Input(s) & Re-Enter."),
    10: (14, "↑↓  - Scroll Through Foods."),
    11: (14, "◄─┘ - Select."),
    12: (14, "F3  - Displays Nutritional Analysis."),
    13: (14, "F5  - Prints Nutritional Analysis."),
    14: (14, "F8  - Clears All Entries."),
    15: (14, "F10 - Exits Program."),
}


def help_window_rows():
    """Rows 5..17, columns 10..50, as the help window shows them."""
    rows = {5: "╔" + "═" * 39 + "╗", 17: "╚═════════════ Esc To Exit ═════════════╝"}
    for row in range(6, 17):
        column, text = HELP_LINES.get(row, (11, ""))
        inside = (" " * (column - 11) + text).ljust(39)
        rows[row] = "║" + inside + "║"
    return rows


CLEAR_BOX_ROWS = {13: "┌───────────────────────────┐", 14: "│ CLEAR  : Sure (Y/N) ?     │",
                  15: "└───────────────────────────┘"}


class BuildingAMeal(MealTestCase):
    def first_food_beginning(self, text):
        return next(food.number for food in self.foods[1:] if food.name.startswith(text))

    def test_search_walk_weigh_then_help_clear_and_exit(self):
        pid = self.start_on_bundled_table()
        self.wait_for_fresh_selector()

        # Typed in lower case, echoed in upper case, the list at the first match.
        first = self.first_food_beginning("AP")
        self.term.type_text("ap")
        shown = self.term.wait_until(lambda s: list_window(s) == self.names(first), "AP found")
        self.assertEqual(food_field(shown), "AP")
        self.assertEqual((shown.cursor, shown.cursor_visible), ((20, 8), True))
        assert_cells_look(self, shown, {(17, 11): 0x4E, (18, 11): 0x4E, (65, 11): 0x4E,
                                        (66, 11): 0x1F, (17, 12): 0x1F, (18, 12): 0x1F})

        # The arrows step one food at a time; the Food field keeps two letters of the new one.
        self.term.send_keys("Down", "Down")
        self.term.wait_until(lambda s: list_window(s) == self.names(first + 2), "two down")
        self.term.send_keys("Up")
        shown = self.term.wait_until(lambda s: list_window(s) == self.names(first + 1), "one up")
        chosen = self.foods[first + 1].name
        self.assertEqual((food_field(shown), shown.cursor), (chosen[:2], (20, 8)))

        # Enter takes the highlighted food whole; the weight goes in from column 20.
        self.term.send_keys("Enter")
        shown = self.term.wait_until(lambda s: s.cursor == (20, 9), "the weight asked for")
        self.assertEqual(food_field(shown), chosen)
        self.assertTrue(shown.cursor_visible)
        self.term.type_text("150")
        shown = self.term.wait_until(lambda s: weight_digits(s) == "150", "150 typed")
        self.assertEqual(shown.cursor, (23, 9))
        self.term.send_keys("Enter")
        self.wait_for_fresh_selector()

        self.add_entry("ban", self.foods[self.first_food_beginning("BAN")].name, 75)
        self.term.type_text("al")
        shown = self.term.wait_until(lambda s: food_field(s) == "AL", "AL typed")
        before = snapshot(shown)

        def restored(now):
            return snapshot(now) == before

        self.term.send_keys("F1")
        shown = self.term.wait_for_text("Esc To Exit")
        for row, text in help_window_rows().items():
            self.assertEqual(shown.text_at(10, row, 41), text, f"help row {row}")
        assert_cells_look(self, shown, {(10, 5): 0x5F, (14, 9): 0x5F, (50, 17): 0x5F,
                                        (51, 6): 0x0F, (51, 18): 0x0F, (14, 18): 0x0F,
                                        (13, 18): 0x1F, (51, 5): 0x7F})
        self.assertFalse(shown.cursor_visible)
        self.term.send_keys("Escape")
        self.term.wait_until(restored, "the screen as it was before the help")

        self.term.send_keys("F8")
        shown = self.term.wait_for_text("Sure (Y/N) ?")
        for row, text in CLEAR_BOX_ROWS.items():
            self.assertEqual(shown.text_at(25, row, 29), text, f"box row {row}")
        assert_cells_look(self, shown, {(25, 13): 0x4E, (27, 14): 0x4E, (53, 15): 0x4E,
                                        (54, 13): 0x1F, (54, 14): 0x0F, (54, 16): 0x0F,
                                        (27, 16): 0x0F, (26, 16): 0x1F})
        self.assertFalse(shown.cursor_visible)
        self.term.send_keys("n")
        self.term.wait_until(restored, "the screen as it was before the question")

        self.term.send_keys("F8")
        self.term.wait_for_text("CLEAR  : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_fresh_selector()
        # The meal is empty: F3 shows nothing, so the next letter reaches the Food field.
        self.term.send_keys("F3")
        self.term.type_text("b")
        shown = self.term.wait_until(lambda s: food_field(s) == "B", "B typed after F3")
        self.assertFalse(shown.contains("ANALYSIS"))

        self.leave_with_f10()
        self.assert_terminal_given_back()
        self.assertTrue(wait_for_exit(pid))
        self.assertFalse(self.term.screen().contains("F10 - Exit"))


if __name__ == "__main__":
    unittest.main()
