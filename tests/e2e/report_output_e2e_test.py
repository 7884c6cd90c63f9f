"""`orbalix --report` writes the bytes that F5 prints to a new file for the same meal, in
code page 437 and in UTF-8."""

import shlex
import subprocess
import unittest
from pathlib import Path

from food_table_fixture import MEAL_FOODS
from meal_session import MealTestCase
from tmux_harness import orbalix_binary

# A name beyond ASCII: code page 437 in the table and the report, UTF-8 in the meal file.
CAFE = "CAFÉ AU LAIT"
FOODS = list(MEAL_FOODS.items()) + [(CAFE, [1.0 + k / 8 for k in range(13)])]
# Four entries, so that the report has two entry pages before its totals.
MEAL = [("AG", "AGATHI LEAVES", 335), ("AL", "ALMOND", 5000), ("CA", CAFE, 27),
        ("AL", "ALMOND", 0)]


class ReportOutput(MealTestCase):
    maxDiff = None

    def printed_with_f5(self, encoding):
        """The file that F5 prints the meal to, typed as a user types it."""
        printed = Path(self.folder) / f"f5-{encoding}.prn"
        self.start_on_table_of(FOODS, env=f"ORBALIX_PRINT={encoding} "
                                          f"ORBALIX_LPT1={shlex.quote(str(printed))}")
        self.wait_for_fresh_selector()
        for typed, name, grams in MEAL:
            self.add_entry(typed, name, grams)
        self.term.send_keys("F5")
        self.term.wait_for_text("PRINT  : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_fresh_selector()
        self.leave_with_f10()
        self.assert_terminal_given_back()
        return printed.read_bytes()

    def report_option(self, encoding):
        meal = Path(self.folder) / "today.meal"
        meal.write_text("".join(f"{grams} {name}\n" for _, name, grams in MEAL), encoding="utf-8")
        done = subprocess.run([orbalix_binary(), "--report", str(meal)], cwd=self.folder,
                              env={"ORBALIX_PRINT": encoding}, capture_output=True,
                              stdin=subprocess.DEVNULL, check=False)
        self.assertEqual((done.returncode, done.stderr), (0, b""))
        return done.stdout

    def test_report_option_gives_the_bytes_of_f5_to_a_new_file(self):
        for encoding in ("cp437", "utf8"):
            with self.subTest(encoding=encoding):
                printed = self.printed_with_f5(encoding)
                self.assertEqual(printed.count(b"NUTRITION   ANALYSIS"), 3)
                self.assertEqual(self.report_option(encoding).split(b"\n"), printed.split(b"\n"))


if __name__ == "__main__":
    unittest.main()
