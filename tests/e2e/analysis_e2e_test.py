"""The analysis of a meal on screen in a real terminal: the entry pages, a removal, the totals
page and the way back, with every amount checked against the food table's own values."""

import unittest

from meal_session import MealTestCase
from nutrient_rules import entry_page_values, food_named, totals_page_values
from orbalix_e2e import assert_cells_look

AMOUNT_ROWS = range(9, 22)


def amounts_shown(shown):
    """The texts from column 43 of rows 9..21, trailing blanks dropped."""
    return [shown.text_at(43, row, 20).rstrip() for row in AMOUNT_ROWS]


def food_line(shown):
    return shown.text_at(13, 7, 68).rstrip()


class AnalysisOnScreen(MealTestCase):
    def wait_for_page(self, position, food, grams):
        """Waits for the page of this entry and checks its weight and its amounts."""
        shown = self.term.wait_until(lambda s: food_line(s) == f" {position} _______ {food.name}",
                                     f"the page of entry {position}")
        self.assertEqual(shown.text_at(43, 8, 12), f"     {grams:5d} g")
        self.assertEqual(amounts_shown(shown), [t.rstrip() for t in entry_page_values(food, grams)])
        return shown

    def test_pages_removal_totals_and_back(self):
        self.start_on_meal_table()
        almond, agathi = food_named(self.foods, "ALMOND"), food_named(self.foods, "AGATHI LEAVES")
        self.wait_for_fresh_selector()
        # Fat in kilograms' range stays in grams; calcium and vitamin A of the second switch to
        # their larger units, and at 335 g its protein, fat and riboflavin show in their third
        # decimal whether the amount was rounded to single precision.
        self.add_entry("alm", almond.name, 5000)
        self.add_entry("ag", agathi.name, 335)

        self.term.send_keys("F3")
        shown = self.wait_for_page(1, almond, 5000)
        self.assertEqual(shown.text_at(25, 3, 31), "│      ORBALIX  ANALYSIS      │")
        self.assertEqual(shown.text_at(17, 24, 46),
                         " PgUp/PgDn - Scroll  Esc - Quit  Del - Delete ")
        assert_cells_look(self, shown, {(1, 1): 0xF1, (25, 2): 0x4E, (1, 6): 0x1F, (8, 9): 0x4E,
                                        (16, 9): 0x1F, (50, 9): 0x1F, (18, 24): 0x4E})
        self.assertFalse(shown.cursor_visible)

        self.term.send_keys("PgDn")
        self.wait_for_page(2, agathi, 335)
        # Removing the last entry steps back to the one before it.
        self.term.send_keys("DC")
        self.term.wait_for_text("DELETE : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_page(1, almond, 5000)

        self.term.send_keys("Escape")
        shown = self.term.wait_until(lambda s: s.text_at(7, 7, 11) == " T O T A L ", "the totals")
        self.assertEqual(amounts_shown(shown),
                         [t.rstrip() for t in totals_page_values([(almond, 5000)])])
        self.assertEqual(shown.row(8).strip(), "")
        self.assertEqual(shown.row(24).strip(), "Press Any Key To Continue")
        assert_cells_look(self, shown, {(7, 7): 0x4E, (18, 7): 0x1F, (17, 24): 0xFF,
                                        (28, 24): 0x4E, (50, 12): 0x1F})

        # Any key leads back; it is not taken as a typed letter.
        self.term.send_keys("x")
        self.wait_for_fresh_selector()


if __name__ == "__main__":
    unittest.main()
