"""nutrdat recipe: a meal file made into one food of a table, its amounts the meal's weighted
mean per 100 g, what cooking loses or gains taken as water; and what it refuses."""
import os
import struct
import unittest

from tool_support import KEYS, NUTRDAT, Folder, record, run, sound_table, with_record

WATER = KEYS.index("water")
# Two foods with amounts that need all their bits, and water enough to cook off.
STEW = [12.5, 3.25, 7.75, 70.0, 120.0, 2.5, 410.0, 35.0, 0.125, 0.3, 4.2, 9.0, 55.0]
RICE = [2.7, 0.28, 28.2, 68.4, 10.0, 0.2, 1.0, 0.0, 0.02, 0.013, 0.4, 0.0, 0.0]


def single(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def base():
    table = with_record(sound_table(), 1, record(b"FOOD 001", STEW))
    table = with_record(table, 2, record(b"FOOD 002", RICE))
    # Figures that do not add up (180 g in 100 g), each plausible alone.
    return with_record(table, 4, record(b"FOOD 004", [90.0, 0, 0, 90.0] + [0.0] * 9))


def food(table, name):
    """The thirteen values of the food with this name."""
    for at in range(0, len(table), 102):
        if table[at:at + 50].rstrip(b"\0") == name:
            return list(struct.unpack("<13f", table[at + 50:at + 102]))
    raise AssertionError(f"no food {name!r}")


def expected(parts, weight=None):
    """The amounts as doubles from the stored singles, each rounded once to single."""
    grams = sum(g for g, _ in parts)
    sums = [0.0] * 13
    for g, values in parts:
        for k in range(13):
            sums[k] += g * single(values[k])
    weight = grams if weight is None else weight
    out = [s / weight for s in sums]
    out[WATER] = (sums[WATER] / 100 - (grams - weight)) * 100 / weight
    return [single(v) for v in out]


class Recipe(unittest.TestCase):
    def recipe(self, tmp, meal, *options, name="MY DISH"):
        table = tmp.file("base.dat", base())
        status, out, err = run(NUTRDAT, "recipe", tmp.file("dish.meal", meal), table,
                               "-o", os.path.join(tmp.path, "out.dat"), "--name", name, *options)
        made = tmp.read("out.dat") if status == 0 else None
        return status, out, err, made

    def test_one_food_alone_gives_back_its_own_amounts(self):
        for grams in (1, 250, 32767):
            with self.subTest(grams=grams), Folder() as tmp:
                status, out, err, made = self.recipe(tmp, f"{grams} FOOD 001\n")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(food(made, b"MY DISH"), food(base(), b"FOOD 001"))
                self.assertIn('"MY DISH" made of 1', out)

    def test_two_foods_give_their_weighted_mean(self):
        with Folder() as tmp:
            status, _, err, made = self.recipe(tmp, "# a stew with rice\n150 FOOD 001\n\n75 FOOD 002\n0 FOOD 003\n")
            self.assertEqual((status, err), (0, ""))
            got = food(made, b"MY DISH")
            self.assertEqual(got, expected([(150, STEW), (75, RICE), (0, [1.0] * 13)]))
            self.assertAlmostEqual(got[0], (150 * 12.5 + 75 * 2.7) / 225, places=5)

    def test_a_cooked_weight_changes_only_the_water(self):
        raw = 150 + 75
        meal = "150 FOOD 001\n75 FOOD 002\n"
        for weight in ("180", "225", "300.5"):
            with self.subTest(weight=weight), Folder() as tmp:
                status, _, err, made = self.recipe(tmp, meal, "--weight", weight)
                self.assertEqual((status, err), (0, ""))
                w = float(weight)
                got = food(made, b"MY DISH")
                self.assertEqual(got, expected([(150, STEW), (75, RICE)], w))
                # What the whole dish holds: the same of every nutrient but water, and the
                # water less what was lost or plus what was gained.
                raw_totals = [150 * single(s) + 75 * single(r) for s, r in zip(STEW, RICE)]
                for k in range(13):
                    total = got[k] * w
                    want = raw_totals[k] - (100 * (raw - w) if k == WATER else 0)
                    self.assertAlmostEqual(total, want, delta=abs(want) * 1e-6 + 1e-9, msg=KEYS[k])
                if w < raw:
                    self.assertLess(got[WATER] * w, raw_totals[WATER])
                if w > raw:
                    self.assertGreater(got[WATER] * w, raw_totals[WATER])

    def test_all_the_water_may_cook_off_but_no_more(self):
        water = 100 * single(70.0) / 100  # 100 g of FOOD 001 hold 70 g of water
        with Folder() as tmp:
            status, _, err, made = self.recipe(tmp, "100 FOOD 001\n", "--weight", str(100 - water))
            self.assertEqual((status, err), (0, ""))
            self.assertEqual(food(made, b"MY DISH")[WATER], 0.0)
            status, _, err, _ = self.recipe(tmp, "100 FOOD 001\n", "--weight", "29")
            self.assertEqual(status, 1)
            self.assertEqual(err, f"nutrdat: {tmp.path}/dish.meal: the dish would lose 71 g in "
                                  "cooking, but its 100 g hold only 70 g of water\n")

    def test_the_food_takes_its_place_by_the_rules_of_add(self):
        with Folder() as tmp:
            # A name of the table: the dish takes that food's place and figures.
            status, out, err, made = self.recipe(tmp, "100 FOOD 002\n", name="FOOD 001")
            self.assertEqual((status, err), (0, ""))
            self.assertEqual(made[:102], record(b"FOOD 001", [single(v) for v in RICE]))
            self.assertIn('food 1 "FOOD 001" takes the figures given', out)
            # A new name: room made by the food named, and the dish where its beginning stands.
            status, out, err, made = self.recipe(tmp, "100 FOOD 002\n", "--replace", "food 300",
                                                 name="FOOD 250A")
            self.assertEqual((status, err), (0, ""))
            names = [made[at:at + 50].rstrip(b"\0") for at in range(0, len(made), 102)]
            self.assertEqual(len(names), 501)
            self.assertNotIn(b"FOOD 300", names)
            self.assertEqual(names[249:251], [b"FOOD 250", b"FOOD 250A"])
            self.assertIn('food 300 "FOOD 300" makes room (named)', out)

    def test_refusals_name_the_fault_and_write_nothing(self):
        cases = [
            ("0 g in all", "0 FOOD 001\n0 FOOD 002\n", [], "MY DISH",
             "{meal}: the meal weighs 0 g: there is nothing to make a food of"),
            ("no entries", "# nothing yet\n", [], "MY DISH",
             "{meal}: the meal weighs 0 g: there is nothing to make a food of"),
            ("a food the table lacks", "100 FOOD 001\n50 NO SUCH FOOD\n", [], "MY DISH",
             '{meal}:2: "NO SUCH FOOD" is not a food of the table'),
            ("a weight out of range", "40000 FOOD 001\n", [], "MY DISH",
             "{meal}:1: the weight 40000 is not a whole number of grams from 0 to 32767"),
            ("no name", "100 FOOD 001\n", [], "", "{meal}: --name: the food needs a name"),
            ("implausible", "100 FOOD 004\n", ["--weight", "10"], "MY DISH",
             "{meal}: protein: 900 g per 100 g is implausible, more than 100 g per 100 g "
             "(--allow-implausible takes it)"),
            ("a food to replace that is not there", "100 FOOD 001\n", ["--replace", "NONE"], "MY DISH",
             '--replace "NONE": the base table has no such food'),
        ]
        for what, meal, options, name, error in cases:
            with self.subTest(what), Folder() as tmp:
                status, out, err, _ = self.recipe(tmp, meal, *options, name=name)
                self.assertEqual((status, out), (1, ""))
                self.assertTrue(err.startswith("nutrdat: " + error.format(meal=os.path.join(tmp.path, "dish.meal"))),
                                err)
                self.assertFalse(os.path.exists(os.path.join(tmp.path, "out.dat")))


if __name__ == "__main__":
    unittest.main(verbosity=2)
