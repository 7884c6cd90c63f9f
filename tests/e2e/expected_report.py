"""The bytes the printed report of a meal must hold, built from the page layout: three
entries to a page after a heading, then a totals page; code page 437, bare line feeds."""

import re
from pathlib import Path

from nutrient_rules import NUTRIENTS, PRINTED_LABEL, PRINTER_UNITS, meal_totals, printed_amounts

_FRAME_SCREENS = Path(__file__).resolve().parents[2] / "src" / "console" / "frame_screens.h"


def maker_notice():
    """The maker's notice that ends every page heading, as the program defines it."""
    found = re.search(r'MAKER_NOTICE\s*=\s*"([^"]*)"', _FRAME_SCREENS.read_text())
    return found.group(1).encode("cp437")


def page_header():
    return b"\f\n            NUTRITION   ANALYSIS  -  " + maker_notice()


def printed_amount(amount, units):
    base, large = (u.encode("cp437") for u in units)
    if amount >= 1000.0:
        return b"%#10.3f %s\n" % (amount / 1000.0, large)
    return b"%#10.3f %s\n" % (amount, base)


def nutrient_lines(amounts):
    return b"".join(n[PRINTED_LABEL].encode("cp437") + printed_amount(a, n[PRINTER_UNITS])
                    for a, n in zip(amounts, NUTRIENTS))


def report_bytes(meal):
    """The whole report for a meal of (food, grams) in slot order."""
    out = b""
    for number, (food, grams) in enumerate(meal, start=1):
        if number % 3 == 1:
            out += page_header()
        out += b"\n\n Food _______ " + b"%d  %s\n\n" % (number, food.name.encode("cp437"))
        out += b" Weight _____________________       " + b" %d g\n" % grams
        out += nutrient_lines(printed_amounts(food, grams))
    return out + page_header() + b"\n\n T O T A L\n\n" + nutrient_lines(meal_totals(meal))
