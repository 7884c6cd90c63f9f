"""The script behind the default SR28 table: its naming rules, and the lists in
data/README.md that it and landing_words.py write."""
import importlib.util
import os
import sys
import unittest

from tool_support import DATA, run

SR28 = os.path.join(DATA, "sr28")
spec = importlib.util.spec_from_file_location("select_sr28", os.path.join(SR28, "select_sr28.py"))
select = importlib.util.module_from_spec(spec)
spec.loader.exec_module(select)


def readme_block(start, end):
    with open(os.path.join(DATA, "README.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    first = lines.index(start) + 1
    return lines[first:lines.index(end, first)]


class Names(unittest.TestCase):
    def test_full_descriptions_become_the_words_people_type(self):
        cases = [  # Long_Desc, name
            ("Oil, olive, salad or cooking", "OLIVE OIL"),                    # head turned
            ("Cheese, cream", "CREAM CHEESE"),
            ("Snacks, potato chips, plain, salted", "CHIPS, POTATO, SALTED"),  # category dropped
            ("Beverages, coffee, brewed, prepared with tap water", "COFFEE, BREWED"),
            ("Apples, raw, with skin", "APPLE, WITH SKIN, RAW"),          # singular, method last
            ("Lentils, mature seeds, cooked, boiled, without salt", "LENTILS, BOILED"),
            ("Tomatoes, red, ripe, raw, year round average", "TOMATO, RED, RIPE, RAW"),
            ("Chicken, broilers or fryers, breast, meat only, cooked, roasted",
             "CHICKEN BREAST, ROASTED"),                                     # cut joins its bird
            ("Fish, salmon, Atlantic, farmed, cooked, dry heat", "SALMON, ATLANTIC, FARMED, COOKED"),
            ("Beef, ground, 85% lean meat / 15% fat, patty, cooked, broiled",
             "BEEF, GROUND, 85% LEAN, PATTY, BROILED"),
            ("Crème fraîche, (cultured)", "CREME FRAICHE"),                # plain ASCII
            ("Beverages, carbonated, reduced sugar, cola, contains caffeine and sweeteners, "
             "with added vitamins, boiled", "SODA, REDUCED SUGAR, COLA, BOILED"),  # cut to fit
        ]
        for description, name in cases:
            with self.subTest(description=description):
                made = select.shortened(select.name_parts(description))
                self.assertEqual(made, name)
                self.assertLessEqual(len(made), select.LIST_COLUMNS)


class CommittedFiles(unittest.TestCase):
    def test_readme_lists_are_what_the_scripts_write(self):
        status, out, err = run(sys.executable, os.path.join(SR28, "select_sr28.py"),
                               "--empty-values", os.path.join(SR28, "sr28.csv"))
        self.assertEqual(status, 0, err)
        self.assertEqual(readme_block(select.EMPTY_START, select.EMPTY_END), out.split("\n")[:-1])

        status, out, err = run(sys.executable, os.path.join(DATA, "landing_words.py"),
                               os.path.join(DATA, "nutr.dat"))
        self.assertEqual(status, 0, err)
        self.assertEqual(readme_block("<!-- landing words of nutr.dat -->",
                                      "<!-- end of landing words -->"), out.split("\n")[:-1])


if __name__ == "__main__":
    unittest.main()
