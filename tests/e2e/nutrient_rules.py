"""The bundled food table read from its own bytes, and the amounts, totals and texts that
ORBALIX must show and print for a meal, worked out here by the rules of single and double
precision, so that a test compares the program with an independent reckoning."""

import struct
from pathlib import Path

BUNDLED_TABLE = Path(__file__).resolve().parents[2] / "data" / "nutr.dat"
_RECORD = struct.Struct("<50s13f")

# Printed label, and the (base, large) unit texts of the entry page, the totals page and the
# printer; None where the page never switches the unit.
NUTRIENTS = [
    (" Protein ____________________ ", None, None, ("g ", "kg")),
    (" Fat ________________________ ", None, None, ("g ", "kg")),
    (" Carbohydrates (Available)___ ", None, None, ("g ", "kg")),
    (" Water ______________________ ", None, None, ("g ", "kg")),
    (" Calcium ____________________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Iron _______________________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Sodium _____________________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Retinol/Carotene Equiv A ___ ", ("µg", "mg "), ("µg", "mg"), ("µg", "mg")),
    (" Thiamin B __________________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Riboflavin B _______________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Nicotinic Acid B ___________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Ascorbic Acid C ____________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
    (" Cholesterol ________________ ", ("mg", "g "), ("mg", "g "), ("mg", "g ")),
]
PRINTED_LABEL, ENTRY_UNITS, TOTAL_UNITS, PRINTER_UNITS = range(4)


class Food:
    """One record of the table: its number, its name (the bytes before the first zero) and its
    thirteen values per 100 g, exactly as stored."""

    def __init__(self, number, name, values):
        self.number, self.name, self.values = number, name, values


def read_food_table(path=BUNDLED_TABLE):
    """The foods of a nutr.dat by food number; index 0 is None."""
    data = Path(path).read_bytes()
    foods = [None]
    for number, (field, *values) in enumerate(_RECORD.iter_unpack(data), start=1):
        foods.append(Food(number, field.split(b"\0", 1)[0].decode("cp437"), values))
    return foods


def food_named(foods, name):
    """The first food of that name."""
    return next(food for food in foods[1:] if food.name == name)


def single(x):
    """x rounded to single precision."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def scale_factor(grams):
    """The weight over 100, divided in double precision and held in single."""
    return single(grams / 100.0)


def entry_amounts(food, grams):
    """The thirteen amounts of one entry as the pages show them: nutrients 1 to 4 the exact
    product of the two singles, the rest rounded to single precision."""
    scale = scale_factor(grams)
    return [scale * v if k < 4 else single(scale * v) for k, v in enumerate(food.values)]


def printed_amounts(food, grams):
    """The thirteen amounts of one entry as the report prints them, all in single precision."""
    scale = scale_factor(grams)
    return [single(scale * v) for v in food.values]


def meal_totals(meal):
    """The thirteen totals of a meal of (food, grams): each product added in double precision
    and the sum stored in single."""
    totals = [0.0] * 13
    for food, grams in meal:
        scale = scale_factor(grams)
        totals = [single(t + scale * v) for t, v in zip(totals, food.values)]
    return totals


def amount_text(amount, width, units):
    """An amount in a field of width with three decimals and its unit; from 1000 on in the
    large unit. Without units the amount stays in grams, unswitched."""
    if units is None:
        return f"%#{width}.3f g" % amount
    base, large = units
    if amount >= 1000.0:
        return f"%#{width}.3f %s" % (amount / 1000.0, large)
    return f"%#{width}.3f %s" % (amount, base)


def entry_page_values(food, grams):
    """The texts from column 43 on rows 9 to 21 of an entry's analysis page."""
    return [amount_text(a, 10, n[ENTRY_UNITS]) for a, n in zip(entry_amounts(food, grams),
                                                                NUTRIENTS)]


def totals_page_values(meal):
    """The texts from column 43 on rows 9 to 21 of the totals page."""
    return [amount_text(t, 11, n[TOTAL_UNITS]) for t, n in zip(meal_totals(meal), NUTRIENTS)]
