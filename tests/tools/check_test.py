"""nutrdat check names every fault of a table in a line of its own and fails on any."""
import math
import unittest

from tool_support import KEYS, NUTRDAT, Folder, record, run, sound_table, with_record


def values(**changed):
    """Thirteen harmless values with the named ones changed."""
    return [changed.get(k, 1.0) for k in KEYS]


BROKEN = [  # (what, table bytes, the fault lines after "PATH: ")
    ("one byte short", sound_table()[:-1],
     ["51101 bytes, not 51102 (501 records of 102 bytes)"]),
    ("empty file", b"", ["0 bytes, not 51102 (501 records of 102 bytes)"]),
    ("one byte more", sound_table() + b"\0",
     ["more than 51102 bytes (501 records of 102 bytes)"]),
    ("empty name", with_record(sound_table(), 1, record(b"")),
     ["food 1: empty name"]),
    ("duplicate", with_record(sound_table(), 3, record(b"FOOD 002")),
     ['food 3 "FOOD 002": the same name as food 2']),
    ("lower case", with_record(sound_table(), 2, record(b"FOOD 002b")),
     ['food 2 "FOOD 002b": lower-case letters, which typing never reaches']),
    ("control byte", with_record(sound_table(), 2, record(b"FOOD 002\x07")),
     ['food 2 "FOOD 002\u2022": control byte 0x07, which typing never reaches']),
    ("too long for the list", with_record(sound_table(), 501, record(b"FOOD 501" + b"X" * 42)),
     ['food 501 "FOOD 501' + "X" * 42 + '": 50 characters, the list shows 47']),
    ("parted from its prefix", with_record(sound_table(), 3, record(b"FOOD 0010")),
     ['food 3 "FOOD 0010": out of order: it begins with "FOOD 001" like food 1 "FOOD 001", '
      'but food 2 "FOOD 002" between them does not']),
    ("parted on the first letter", with_record(sound_table(), 2, record(b"GOOD")),
     ['food 3 "FOOD 003": out of order: it begins with "F" like food 1 "FOOD 001", '
      'but food 2 "GOOD" between them does not']),
    ("negative", with_record(sound_table(), 5, record(b"FOOD 005", values(iron=-0.5))),
     ['food 5 "FOOD 005": iron is negative: -0.5 mg per 100 g']),
    ("not a number", with_record(sound_table(), 5, record(b"FOOD 005", values(fat=math.nan))),
     ['food 5 "FOOD 005": fat is not a number']),
    ("infinite", with_record(sound_table(), 5, record(b"FOOD 005", values(water=-math.inf))),
     ['food 5 "FOOD 005": water is infinite']),
    ("implausible macronutrient", with_record(sound_table(), 5, record(b"FOOD 005", values(protein=101.0))),
     ['food 5 "FOOD 005": protein is implausible: 101 g per 100 g']),
    ("implausible mineral", with_record(sound_table(), 5, record(b"FOOD 005", values(sodium=150000.0))),
     ['food 5 "FOOD 005": sodium is implausible: 150000 mg per 100 g']),
    ("several at once", with_record(sound_table(), 4, record(b"FOOD 004x", values(fat=-1.0))),
     ['food 4 "FOOD 004x": lower-case letters, which typing never reaches',
      'food 4 "FOOD 004x": fat is negative: -1 g per 100 g']),
]


class CheckTable(unittest.TestCase):
    def test_sound_table_passes(self):
        with Folder() as tmp:
            path = tmp.file("nutr.dat", sound_table())
            self.assertEqual(run(NUTRDAT, "check", path), (0, f"{path}: sound, 501 foods\n", ""))

    def test_an_order_that_keeps_every_beginning_together_passes(self):
        # Not byte order, but every food that begins with the same text stands with the
        # others: what a ranked order (the everyday food of a word first) gives.
        names = [b"MILK (WHOLE)", b"MILK", b"MILK, SKIM", b"MILKFISH", b"EGG", b"EGGPLANT", b"EGG NOODLES"]
        table = b"".join(record(n) for n in names) + sound_table()[len(names) * 102:]
        with Folder() as tmp:
            self.assertEqual(run(NUTRDAT, "check", tmp.file("nutr.dat", table))[0], 0)

    def test_rounding_of_pure_fat_passes(self):
        with Folder() as tmp:
            table = with_record(sound_table(), 1, record(b"FOOD 001", values(fat=100.01)))
            self.assertEqual(run(NUTRDAT, "check", tmp.file("nutr.dat", table))[0], 0)

    def test_each_fault_has_its_line(self):
        for what, table, faults in BROKEN:
            with self.subTest(what), Folder() as tmp:
                path = tmp.file("nutr.dat", table)
                status, out, err = run(NUTRDAT, "check", path)
                plural = "fault" if len(faults) == 1 else "faults"
                expected = [f"{path}: {f}" for f in faults] + [f"{path}: not sound, {len(faults)} {plural}"]
                self.assertEqual(status, 1)
                self.assertEqual(out.splitlines(), expected)
                self.assertEqual(err, "")

    def test_missing_file_is_an_error(self):
        status, out, err = run(NUTRDAT, "check", "/nonexistent/nutr.dat")
        self.assertEqual((status, out), (1, ""))
        self.assertEqual(err, "nutrdat: cannot open /nonexistent/nutr.dat: No such file or directory\n")


if __name__ == "__main__":
    unittest.main()
