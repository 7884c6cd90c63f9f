"""`orbalix --csv` and `orbalix --report` without a terminal: the CSV a spreadsheet reads,
and the meal files and tables both refuse."""
import csv
import io
import struct
import subprocess
import unittest
from pathlib import Path

from tool_support import ORBALIX, Folder, record, sound_table, with_record

UNITS = ["g"] * 4 + ["mg"] * 3 + ["µg"] + ["mg"] * 5

# Names a spreadsheet would take for formulas, one with a comma and quotes, one beyond ASCII.
NAMES = ["=HYPERLINK(\"http://x\",\"y\")", "+1 CAKE", "-TOFU", "@SUM(A1)", "'QUOTED",
         "MILK, \"RAW\"", "CAFÉ"]
# Values per 100 g with amounts from grams to the large units of the printed report.
VALUES = [[3.15, 3.25, 4.8, 88.13, 113.0, 0.03, 43.0, 46.17, 0.046, 0.169, 0.089, 0.0, 10.0],
          [20.0, 15.5, 45.2, 12.0, 1500.0, 7.7, 650.0, 2100.0, 1.3, 0.7, 9.9, 120.5, 310.0],
          [0.3, 0.1, 14.0, 85.5, 6.0, 0.12, 1.0, 3.0, 0.017, 0.026, 0.091, 4.6, 0.0]]
MEAL = [(150, 1), (2000, 2), (35, 3), (0, 4), (512, 5), (75, 6), (1234, 7), (300, 1),
        (32767, 3), (12, 2)]


def single(x):
    """x rounded to single precision."""
    return struct.unpack("<f", struct.pack("<f", x))[0]


def table_of_names():
    """The sound table with NAMES as its first foods, each with one of VALUES."""
    table = sound_table()
    for n, name in enumerate(NAMES, 1):
        table = with_record(table, n, record(name.encode("cp437"), VALUES[(n - 1) % 3]))
    return table


def run_bytes(*args, cwd=None, stdout=subprocess.PIPE):
    done = subprocess.run([ORBALIX, *args], stdout=stdout, stderr=subprocess.PIPE,
                          stdin=subprocess.DEVNULL, cwd=cwd, check=False)
    return done.returncode, done.stdout, done.stderr.decode("utf-8")


class Csv(unittest.TestCase):
    maxDiff = None

    def csv_of(self, folder, meal):
        path = folder.file("day.meal", "# a day\n" + "".join(
            f"{grams}\t{NAMES[food - 1]}\n" for grams, food in meal))
        status, out, err = run_bytes("--csv", path, folder.file("t.dat", table_of_names()))
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith(b"\xef\xbb\xbf"), out[:10])
        self.assertEqual(out.count(b"\n"), out.count(b"\r\n"))
        return list(csv.reader(io.StringIO(out.decode("utf-8-sig"), newline="")))

    def test_rows_read_back_with_the_reports_amounts_and_totals(self):
        with Folder() as folder:
            rows = self.csv_of(folder, MEAL)
        header, entries, totals = rows[0], rows[1:-1], rows[-1]
        self.assertEqual(header[:3], ["Entry", "Food", "Weight (g)"])
        self.assertEqual([h[h.rindex("(") + 1:-1] for h in header[3:]], UNITS)
        self.assertEqual(len(entries), len(MEAL))
        for number, (row, (grams, food)) in enumerate(zip(entries, MEAL), 1):
            self.assertEqual(row[0], str(number))
            self.assertEqual(row[2], str(grams))
            # As the report forms them: weight / 100 and each product in single precision,
            # never switched to a larger unit, three decimals.
            scale = single(grams / 100.0)
            values = VALUES[(food - 1) % 3]
            self.assertEqual(row[3:], [f"{single(scale * single(v)):.3f}" for v in values])
        self.assertEqual(totals[:3], ["Total", "", str(sum(g for g, _ in MEAL))])
        for column in range(3, 16):
            added = sum(float(row[column]) for row in entries)
            self.assertLessEqual(abs(float(totals[column]) - added), 0.0005 * len(entries),
                                 header[column])

    def test_names_come_out_as_text(self):
        with Folder() as folder:
            rows = self.csv_of(folder, [(100, n) for n in range(1, len(NAMES) + 1)])
        shown = [row[1] for row in rows[1:-1]]
        # A name a spreadsheet would run as a formula, or that begins with the apostrophe
        # mark itself, carries the mark; the others are as the table holds them.
        self.assertEqual(shown, ["'" + name for name in NAMES[:5]] + NAMES[5:])

    def test_empty_meal_is_the_header_and_zero_totals(self):
        with Folder() as folder:
            rows = self.csv_of(folder, [])
        self.assertEqual(len(rows), 2)
        self.assertEqual(rows[1], ["Total", "", "0"] + ["0.000"] * 13)


class Refusals(unittest.TestCase):
    def test_bad_meal_files_and_tables_are_refused_with_nothing_written(self):
        with Folder() as folder:
            table = folder.file("t.dat", table_of_names())
            short = folder.file("short.dat", table_of_names()[:-1])
            good = folder.file("good.meal", "100 -TOFU\n")
            cases = [
                (folder.file("a.meal", "100 -TOFU\nlunch\n"), table,
                 "a.meal:2: neither an entry"),
                (folder.file("b.meal", "40000 -TOFU\n"), table, "b.meal:1: the weight 40000"),
                (folder.file("c.meal", "# x\n\n5 TOFU\n"), table,
                 "c.meal:3: \"TOFU\" is not a food of the table"),
                (folder.file("d.meal", "1 -TOFU\n" * 51), table, "d.meal:51: more than 50"),
                (folder.file("e.meal", b"1 CAF\xc9\n"), table, "e.meal:1: not UTF-8"),
                (folder.path + "/missing.meal", table, "missing.meal: No such file"),
                (folder.path, table, ": not a regular file"),
                (good, short, "orbalix: Error Reading NUTR.DAT: "),
                (good, folder.path + "/none.dat", "orbalix: Error Opening NUTR.DAT: "),
            ]
            for meal, food_table, said in cases:
                for option in ("--report", "--csv"):
                    with self.subTest(meal=meal, option=option):
                        before = Path(meal).read_bytes() if Path(meal).is_file() else None
                        status, out, err = run_bytes(option, meal, food_table)
                        self.assertEqual((status, out), (1, b""))
                        self.assertTrue(err.startswith("orbalix: "), err)
                        self.assertIn(said, err)
                        if before is not None:
                            self.assertEqual(Path(meal).read_bytes(), before)

    def test_empty_meal_reports_nothing(self):
        with Folder() as folder:
            meal = folder.file("empty.meal", "# nothing eaten yet\n")
            self.assertEqual(run_bytes("--report", meal, folder.file("t.dat", sound_table())),
                             (0, b"", ""))

    def test_a_failed_write_is_an_error(self):
        with Folder() as folder, open("/dev/full", "wb") as full:
            meal = folder.file("one.meal", "100 FOOD 001\n")
            for option in ("--report", "--csv"):
                with self.subTest(option=option):
                    status, _, err = run_bytes(option, meal, folder.file("t.dat", sound_table()),
                                               stdout=full)
                    self.assertEqual(status, 1)
                    self.assertIn("cannot write to standard output: No space left", err)

    def test_options_take_a_meal_file(self):
        usage = ("Usage: orbalix [--meal MEAL] [TABLE] | --help | --version\n"
                 "       orbalix --report MEAL [TABLE] | --csv MEAL [TABLE]\n")
        for args, error in [(["--report"], "--report needs a meal file"),
                            (["--csv"], "--csv needs a meal file"),
                            (["--csv", ""], "an empty MEAL names no file"),
                            (["--csv", "a", "--report", "b"], "takes one --meal, --report or --csv"),
                            (["--csv", "a", "t", "u"], "reads one TABLE only")]:
            with self.subTest(args=args):
                self.assertEqual(run_bytes(*args), (2, b"", f"orbalix: {error}\n{usage}"))


if __name__ == "__main__":
    unittest.main()
