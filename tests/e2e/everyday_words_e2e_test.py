"""The words people type for what they ate today, typed into the default table in a real
terminal: each must land on the everyday food, highlighted at the top of the list."""

import unittest

from meal_session import MealTestCase, food_field, list_window
from orbalix_e2e import assert_cells_look

EVERYDAY_FOODS = {  # typed word: the food the highlight must stand on
    "MILK": "MILK, WHOLE, 3.25% FAT",
    "EGG": "EGG, WHOLE, RAW",
    "BREAD": "BREAD, WHITE",
    "RICE": "RICE, WHITE, LONG-GRAIN, COOKED",
    "APPLE": "APPLE, WITH SKIN, RAW",
    "BANANA": "BANANA, RAW",
    "POTATO": "POTATO, BAKED, FLESH AND SKIN",
    "CHICKEN": "CHICKEN BREAST, ROASTED",
    "BEEF": "BEEF, GROUND, 85% LEAN, PATTY, BROILED",
    "CHEESE": "CHEESE, CHEDDAR",
    "BUTTER": "BUTTER, SALTED",
    "SUGAR": "SUGAR, GRANULATED",
    "COFFEE": "COFFEE, BREWED",
    "TOMATO": "TOMATO, RED, RIPE, RAW",
}


class EverydayWords(MealTestCase):
    def test_each_word_lands_on_its_everyday_food(self):
        self.start_on_bundled_table()
        self.wait_for_fresh_selector()
        for word, food in EVERYDAY_FOODS.items():
            with self.subTest(word=word):
                # Typed in lower case, as a user does; every letter must be taken.
                self.term.type_text(word.lower())
                shown = self.term.wait_until(lambda s: food_field(s) == word, f"{word} typed")
                self.assertEqual(list_window(shown)[0], food)
                assert_cells_look(self, shown, {(18, 11): 0x4E, (18, 12): 0x1F})
                self.term.send_keys("Escape")
                self.wait_for_fresh_selector()


if __name__ == "__main__":
    unittest.main()
