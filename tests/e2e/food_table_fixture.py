"""Writes small nutr.dat food tables for end-to-end tests."""

import struct
from pathlib import Path

FOOD_COUNT = 501
NAME_BYTES = 50
VALUE_COUNT = 13
RECORD_BYTES = NAME_BYTES + 4 * VALUE_COUNT  # 102

# A few real-looking names first, so that later tests can search for them; the rest are
# numbered fillers that keep the table sorted.
NAMED_FOODS = ["APPLE", "BANANA", "BREAD, WHITE", "BUTTER", "CHEESE, CHEDDAR",
               "EGG, BOILED", "MILK, WHOLE", "POTATO, BOILED", "RICE, COOKED"]


def food_names():
    """The 501 names of the fixture table, in the order they are stored."""
    fillers = [f"ZZ FOOD {n:03d}" for n in range(FOOD_COUNT - len(NAMED_FOODS))]
    return NAMED_FOODS + fillers


def food_record(name, values, fill=b" "):
    """One 102-byte record: the name filled to 50 bytes (blanks, or zeros as the bundled
    tables end their names), then 13 little-endian floats."""
    raw = name.encode("cp437")[:NAME_BYTES].ljust(NAME_BYTES, fill)
    return raw + struct.pack("<13f", *values)


def write_food_table(folder, record_count=FOOD_COUNT):
    """Writes folder/nutr.dat with record_count records (fewer than 501 gives a short file)
    and returns its path. Food n has the value n + k / 10 for nutrient k."""
    path = Path(folder) / "nutr.dat"
    with open(path, "wb") as out:
        for n, name in enumerate(food_names()[:record_count], start=1):
            out.write(food_record(name, [n + k / 10 for k in range(VALUE_COUNT)]))
    return path


# Two foods of the Indian tables with their values as stored there: weighed as a meal, their
# amounts reach the large units, and their third decimals tell single from double precision.
MEAL_FOODS = {
    "AGATHI LEAVES": [8.01, 1.35, 5.21, 74.43, 901.0, 4.36, 18.12, 2097.0, 0.26, 0.33, 1.18,
                      121.0, 0.0],
    "ALMOND": [18.41, 58.49, 3.04, 4.37, 228.0, 4.59, 1.5, 0.0, 0.15, 0.26, 3.71, 0.74, 0.0],
}


def write_table_of(folder, foods):
    """Writes folder/nutr.dat whose first foods are the given (name, thirteen values) in that
    order, names ended by zeros, and numbered fillers after them; returns its path."""
    fillers = [(f"ZZ FOOD {n:03d}", [n + k / 10 for k in range(VALUE_COUNT)])
               for n in range(FOOD_COUNT - len(foods))]
    path = Path(folder) / "nutr.dat"
    path.write_bytes(b"".join(food_record(name, values, fill=b"\0")
                              for name, values in foods + fillers))
    return path
