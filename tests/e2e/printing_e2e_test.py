"""Printing a meal's analysis from a real terminal: the report's bytes where ORBALIX_LPT1
points, and the Retry/Abort prompt when the printer takes no byte."""

import shlex
import unittest
from pathlib import Path

from expected_report import report_bytes
from meal_session import MealTestCase, food_field
from nutrient_rules import food_named
from orbalix_e2e import assert_cells_look

PRINTER_ERROR = " Printer Error - (R)etry/(A)bort "


class Printing(MealTestCase):
    maxDiff = None

    def build_meal(self):
        """Two entries whose amounts reach the large units, kg included, and whose third
        decimals tell single from double precision."""
        meal = [(food_named(self.foods, "ALMOND"), 5000),
                (food_named(self.foods, "AGATHI LEAVES"), 335)]
        self.wait_for_fresh_selector()
        for food, grams in meal:
            self.add_entry(food.name[:3], food.name, grams)
        return meal

    def print_with_f5(self):
        """F5 and Y, with a search typed first, which the fresh main screen afterwards drops."""
        self.term.type_text("al")
        self.term.wait_until(lambda s: food_field(s) == "AL", "AL typed")
        self.term.send_keys("F5")
        self.term.wait_for_text("PRINT  : Sure (Y/N) ?")
        self.term.send_keys("y")

    def test_report_to_a_file_byte_for_byte_and_appended(self):
        report = Path(self.folder) / "meal.prn"
        self.start_on_meal_table(env=f"ORBALIX_LPT1={shlex.quote(str(report))}")
        expected = report_bytes(self.build_meal())
        self.assertFalse(report.exists())
        for copies in (1, 2):
            self.print_with_f5()
            self.wait_for_fresh_selector()
            # Line by line, so that a failure points at the line; exact to the byte all the same.
            self.assertEqual(report.read_bytes().split(b"\n"), (expected * copies).split(b"\n"))
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_utf8_report_to_a_file_reads_as_text_and_is_appended(self):
        report = Path(self.folder) / "meal.txt"
        self.start_on_meal_table(env=f"ORBALIX_PRINT=utf8 ORBALIX_LPT1={shlex.quote(str(report))}")
        as_text = report_bytes(self.build_meal()).decode("cp437")
        # The first page's form feed is left out of a new file; the second report keeps its
        # own, which parts it from the first.
        for expected in (as_text[1:], as_text[1:] + as_text):
            self.print_with_f5()
            self.wait_for_fresh_selector()
            self.assertEqual(report.read_text(encoding="utf-8").split("\n"), expected.split("\n"))
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_full_device_asks_retry_or_abort_and_abort_ends_the_report(self):
        self.start_on_meal_table(env="ORBALIX_LPT1=/dev/full")
        self.build_meal()
        self.print_with_f5()
        shown = self.term.wait_for_text(PRINTER_ERROR)
        self.assertEqual(shown.text_at(23, 22, 33), PRINTER_ERROR)
        assert_cells_look(self, shown, {(23, 22): 0x4F, (24, 22): 0x4F, (55, 22): 0x4F,
                                        (22, 22): 0x7F, (56, 22): 0x7F})
        self.term.send_keys("Enter")  # neither R nor A: the prompt stays
        self.term.send_keys("a")
        shown = self.wait_for_fresh_selector()
        self.assertEqual(shown.row(22).strip(), "")
        assert_cells_look(self, shown, {(23, 22): 0x7F, (55, 22): 0x7F})
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
