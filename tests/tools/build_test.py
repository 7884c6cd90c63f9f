"""nutrdat build: conversion through a mapping, names, selection, and the refusals, each
with its message and nothing written."""
import os
import struct
import unittest

from tool_support import KEYS, NUTRDAT, Folder, csv_text, run

ONES = [1] * 13


def foods(count, first=1):
    return [(f"FOOD {n:03d}", ONES) for n in range(first, first + count)]


def table_values(table, n):
    """Name and thirteen values of food n of a built table."""
    rec = table[(n - 1) * 102:n * 102]
    return rec[:50].rstrip(b"\0"), list(struct.unpack("<13f", rec[50:]))


MAPPING = """name = UPPER("Food, name")
code = id
protein = prot g
fat = fat g
carbohydrate = carb g - fibre mg
water = water g
calcium = ca g
iron = fe mg
sodium = na mg
vitamin_a = RE(ret g, betac mg, alphac \u00b5g, crypt ug)
thiamin = b1 mg
riboflavin = b2 mg
niacin = b3 mg
vitamin_c = c mg
cholesterol = chol mg
"""
# The dump's own columns read as a source: names shaped for the search and sorted.
SHAPING = "name = UPPER(name)\norder = name\n" + "".join(
    f"{k} = {k} {'g' if k in ('protein', 'fat', 'carbohydrate', 'water') else 'µg' if k == 'vitamin_a' else 'mg'}\n"
    for k in KEYS)
MAPPED_HEADER = '"Food, name",id,prot,fat,carb,fibre,water,ca,fe,na,ret,betac,alphac,crypt,b1,b2,b3,c,chol'


class Build(unittest.TestCase):
    def build(self, tmp, source_text, *options, output="out.dat"):
        source = tmp.file("source.csv", source_text)
        return run(NUTRDAT, "build", source, "-o", os.path.join(tmp.path, output), *options)

    def test_mapping_converts_units_and_forms_the_formulas(self):
        rows = [MAPPED_HEADER,
                # 12 µg retinol + 60 µg beta-carotene/6 + (6 + 6) µg/12 = 23 µg
                '"Lentil, red",L1,24.5,1.5,60,2500,10,0.181,7.6,4,0.000012,0.06,6,6,0.5,0.2,2.6,0,',
                ] + [f"X{n},F{n},1,1,1,0,1,0.001,1,1,0,0,0,0,1,1,1,1,1" for n in range(2, 502)]
        with Folder() as tmp:
            tmp.file("map.txt", MAPPING)
            status, out, err = self.build(tmp, "\n".join(rows) + "\n", "--map", os.path.join(tmp.path, "map.txt"))
            self.assertEqual(status, 0, err)
            self.assertIn('source.csv: column "chol": 1 missing value taken as 0\n', out)
            name, v = table_values(tmp.read("out.dat"), 1)
            self.assertEqual(name, b"LENTIL, RED")
            self.assertEqual(v, [24.5, 1.5, 57.5, 10.0, 181.0, 7.599999904632568, 4.0, 23.0,
                                 0.5, 0.20000000298023224, 2.5999999046325684, 0.0, 0.0])

    def test_a_mapping_upper_cases_cuts_makes_unique_and_sorts_names(self):
        names = ["crème brûlée", "Zucchini", "  apple  ", "Apple", "pâté ☃", "B" * 60, "B" * 60]
        source = csv_text([(n, ONES) for n in names] + foods(494))
        with Folder() as tmp:
            status, out, err = self.build(tmp, source, "--map", tmp.file("map.txt", SHAPING))
            self.assertEqual(status, 0, err)
            table = tmp.read("out.dat")
            built = [table_values(table, n)[0] for n in [1, 2, 3, 4, 5, 6, 500, 501]]
            self.assertEqual(built, [b"APPLE", b"APPLE (2)", b"B" * 46 + b" (2)", b"B" * 50,
                                     "CRèME BRûLÉE".encode("cp437"), b"FOOD 001",
                                     "PâTÉ ?".encode("cp437"), b"ZUCCHINI"])
            for warning in ['line 2: the capital of "è" has no code page 437 byte, kept in lower case',
                            'line 6: "☃" has no code page 437 byte, written as ?',
                            'line 7: the name is cut to 50 bytes',
                            '"APPLE" is there already, written as "APPLE (2)"',
                            'line 7: "' + "B" * 50 + '" is longer than the 47 columns the list shows']:
                self.assertIn(f"nutrdat: warning: {tmp.path}/source.csv: {warning}\n", err)

    def test_selection_by_code_or_name_and_first(self):
        source = csv_text(foods(600))
        chosen = "# comment\n\n" + "\n".join(str(n) for n in range(2, 502)) + "\n  food 502  \n"
        with Folder() as tmp:
            listed = tmp.file("chosen.txt", chosen)
            self.assertEqual(self.build(tmp, source, "--select", listed)[0], 0)
            table = tmp.read("out.dat")
            self.assertEqual(table_values(table, 1)[0], b"FOOD 002")
            self.assertEqual(table_values(table, 501)[0], b"FOOD 502")
            self.assertEqual(self.build(tmp, source, "--first")[0], 0)
            self.assertEqual(table_values(tmp.read("out.dat"), 501)[0], b"FOOD 501")

    def test_refusals_name_the_fault_and_write_nothing(self):
        fat_in_kg = MAPPING.replace("fat = fat g", "fat = fat kg")
        no_fibre = MAPPED_HEADER.replace(",fibre", "")
        cases = [  # (what, source, options, mapping, error after "nutrdat: ")
            ("short source", csv_text(foods(500)), [], None,
             "{src}: the source holds 500 foods; a table needs 501"),
            ("more foods, no selection", csv_text(foods(502)), [], None,
             "{src}: the source holds 502 foods; a table holds 501: choose them with --select FILE"
             " or take the first with --first"),
            ("missing column", no_fibre + "\n", [], MAPPING,
             '{src}: no column "fibre" (mapping line 5)'),
            ("missing column of the dump", "number,name,protein\n", [], None,
             '{src}: no column "fat"'),
            ("bad unit", csv_text(foods(501)), [], fat_in_kg,
             '{map}: line 4: unknown unit "kg"; use g, mg or \u00b5g'),
            ("not a number", csv_text(foods(499) + [("BAD", ["1"] * 5 + ["n/a"] + ["1"] * 7)] + foods(1, 600)), [], None,
             '{src}: line 501: "n/a" in column "iron" is not a number'),
            ("nameless food", csv_text(foods(500) + [("  ", ONES)]), [], SHAPING,
             "{src}: line 502: the food has no name"),
            ("broken CSV", csv_text(foods(501)) + '1,"open\n', [], None,
             "{src}: line 503: a quoted field is not closed"),
            ("selection too short", csv_text(foods(502)), ["--select", "{list}"], None,
             "{src}: the selection names 2 foods; a table holds 501"),
            ("selection unknown", csv_text(foods(502)), ["--select", "{unknown}"], None,
             '{src}: the selection {unknown} names "no such food" on line 2, which the source '
             'does not hold'),
        ]
        for what, source, options, mapping, error in cases:
            with self.subTest(what), Folder() as tmp:
                names = {"src": os.path.join(tmp.path, "source.csv"),
                         "map": tmp.file("map.txt", mapping or ""),
                         "list": tmp.file("list.txt", "1\n2\n"),
                         "unknown": tmp.file("unknown.txt", "1\nno such food\n")}
                tmp.file("out.dat", b"old table")
                options = [o.format(**names) for o in options]
                if mapping:
                    options += ["--map", names["map"]]
                status, out, err = self.build(tmp, source, *options)
                self.assertEqual(status, 1)
                self.assertEqual(err, "nutrdat: " + error.format(**names) + "\n")
                self.assertEqual(tmp.read("out.dat"), b"old table")
                self.assertEqual(sorted(os.listdir(tmp.path)),
                                 ["list.txt", "map.txt", "out.dat", "source.csv", "unknown.txt"])

    def test_unwritable_folder_is_an_error(self):
        with Folder() as tmp:
            status, _, err = self.build(tmp, csv_text(foods(501)), output="no/such/out.dat")
            self.assertEqual(status, 1)
            self.assertEqual(err, f"nutrdat: cannot create a file in {tmp.path}/no/such: "
                                  "No such file or directory\n")

    def test_written_table_is_an_ordinary_file(self):
        with Folder() as tmp:
            self.assertEqual(self.build(tmp, csv_text(foods(501)))[0], 0)
            mode = os.stat(os.path.join(tmp.path, "out.dat")).st_mode & 0o777
            self.assertEqual(mode, 0o666 & ~current_umask())


def current_umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


if __name__ == "__main__":
    unittest.main()
