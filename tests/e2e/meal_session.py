"""End-to-end tests that build a meal: the program started on a copy of data/nutr.dat or on a
small table of known foods, entries added as a user adds them, and what the main screen's
entry box shows read back."""

import shutil

from food_table_fixture import MEAL_FOODS, write_table_of
from nutrient_rules import BUNDLED_TABLE, read_food_table
from orbalix_e2e import OrbalixTestCase, looks_of

FOOD_COLUMN, FOOD_WIDTH = 18, 47
LIST_ROWS = range(11, 18)


def food_field(shown):
    """The Food field of row 8 (columns 18..64), trailing blanks dropped."""
    return shown.text_at(FOOD_COLUMN, 8, FOOD_WIDTH).rstrip()


def weight_digits(shown):
    """The weight's digit cells, columns 20..24 of row 9, trailing blanks dropped."""
    return shown.text_at(20, 9, 5).rstrip()


def list_window(shown):
    """The seven food names of the list window, rows 11..17."""
    return [shown.text_at(FOOD_COLUMN, row, FOOD_WIDTH).rstrip() for row in LIST_ROWS]


def snapshot(shown):
    """Everything a user sees: every cell's glyph and colours (a blank's background only), and
    the cursor."""
    cells = tuple((c.glyph, looks_of(c)) for row in shown.cells for c in row)
    return cells, shown.cursor, shown.cursor_visible


class MealTestCase(OrbalixTestCase):
    """An OrbalixTestCase on the bundled food table, with the steps of building a meal."""

    def setUp(self):
        super().setUp()
        self.foods = read_food_table()

    def start_on_bundled_table(self, env="", args=()):
        """Starts the program on a copy of the bundled table; returns its process id."""
        shutil.copy(BUNDLED_TABLE, self.folder)
        return self.start_orbalix(food_table=False, env=env, args=args)

    def start_on_meal_table(self, env=""):
        """Starts the program on a table that holds the foods of MEAL_FOODS, which become
        self.foods; returns its process id."""
        return self.start_on_table_of(list(MEAL_FOODS.items()), env)

    def start_on_table_of(self, foods, env=""):
        """Starts the program on a table whose first foods are the given (name, thirteen
        values), numbered fillers after them, all of which become self.foods; returns its
        process id."""
        self.foods = read_food_table(write_table_of(self.folder, foods))
        return self.start_orbalix(food_table=False, env=env)

    def names(self, first, count=7):
        """The names of count foods from food number first on."""
        return [food.name for food in self.foods[first:first + count]]

    def is_fresh_selector(self, shown):
        """Nothing typed, no weight, the list from food 1, the cursor at the Food field."""
        return (shown.text_at(12, 8, 6) == "Food: " and food_field(shown) == "" and
                shown.text_at(12, 9, 21) == "Weight:       grams  " and
                list_window(shown) == self.names(1) and
                shown.cursor == (FOOD_COLUMN, 8) and shown.cursor_visible)

    def wait_for_fresh_selector(self):
        return self.term.wait_until(self.is_fresh_selector, "an empty Food line, food 1 first")

    def add_entry(self, typed, name, grams):
        """Types the beginning of a food's name, takes the food with Enter (it must be name)
        and gives its weight; returns once the selector waits for the next food."""
        self.term.type_text(typed)
        self.term.send_keys("Enter")
        self.term.wait_until(lambda s: food_field(s) == name and s.cursor == (20, 9),
                             f"{name} taken and the weight asked for")
        self.term.type_text(str(grams))
        self.term.send_keys("Enter")
        return self.wait_for_fresh_selector()
