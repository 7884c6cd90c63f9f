"""nutrdat's values and names: dump then build gives back any table whose values check
accepts, byte for byte; values no table can hold are refused, values that change in storing
are named; selection lists say where their faults are."""
import math
import os
import random
import struct
import subprocess
import unittest

from tool_support import KEYS, NUTRDAT, Folder, csv_text, record, run, sound_table, with_record

ONES = [1] * 13


def round_trip(tmp, table):
    """Status, stderr and bytes of dump --csv then build of table."""
    status, csv, err = run(NUTRDAT, "dump", tmp.file("in.dat", table), "--csv")
    assert status == 0, err
    tmp.file("dump.csv", csv)
    status, _, err = run(NUTRDAT, "build", os.path.join(tmp.path, "dump.csv"),
                         "-o", os.path.join(tmp.path, "out.dat"))
    return status, err, tmp.read("out.dat") if status == 0 else b""


def random_table(seed):
    """501 records of random name bytes (no zero byte inside, zeros after) and random
    values that check accepts: each between 0 and 1 g per 100 g in its unit, -0.0 and
    the smallest single among them."""
    rng = random.Random(seed)
    records = []
    for _ in range(501):
        name = bytes(rng.randrange(1, 256) for _ in range(rng.randrange(0, 51)))
        values = [rng.choice([rng.random(), 0.0, -0.0, 1e-45, 1e-38, 99.5]) for _ in KEYS]
        records.append(record(name, values))
    return b"".join(records)


class RoundTrip(unittest.TestCase):
    def test_names_of_any_bytes_and_any_order_come_back(self):
        awkward = [b"lower case", b"\x1b[31mRED", b"\xff\xa0 NO-BREAK", b"\x01\x02\x7f\x0d\x0a\x09",
                   b"  EDGE BLANKS  ", b"\tTAB", b"", b"DUPLICATE", b"DUPLICATE", b"Z" * 50,
                   b'"QUOTED", COMMA', b"?"]
        table = b"".join(record(n) for n in awkward) + sound_table()[len(awkward) * 102:]
        table = with_record(table, 501, record(b"AAA OUT OF ORDER"))
        tables = [("awkward", table)] + [(f"random {seed}", random_table(seed)) for seed in range(5)]
        for what, table in tables:
            with self.subTest(what), Folder() as tmp:
                status, err, built = round_trip(tmp, table)
                self.assertEqual(status, 0, err)
                self.assertEqual(built, table)
                self.assertNotIn("written as ?", err)
                self.assertNotIn("stored as", err)

    def test_build_warns_of_what_typing_cannot_reach(self):
        table = with_record(with_record(sound_table(), 2, record(b"food 002")), 4, record(b"FOOD 001"))
        with Folder() as tmp:
            status, err, built = round_trip(tmp, table)
            self.assertEqual((status, built), (0, table))
            dump = os.path.join(tmp.path, "dump.csv")
            self.assertEqual(err.splitlines(), [
                f'nutrdat: warning: {dump}: food 2 "food 002": lower-case letters, which typing never reaches',
                f'nutrdat: warning: {dump}: food 4 "FOOD 001": the same name as food 1',
                f'nutrdat: warning: {dump}: food 3 "FOOD 003": out of order: it begins with "F" '
                'like food 1 "FOOD 001", but food 2 "food 002" between them does not',
                f'nutrdat: warning: {dump}: food 4 "FOOD 001": out of order: it begins with "FOOD 001" '
                'like food 1 "FOOD 001", but food 2 "food 002" between them does not'])


class Values(unittest.TestCase):
    def build(self, tmp, value, column="iron", *options):
        """build of 501 foods where food 5's column holds value."""
        rows = [(f"FOOD {n:03d}", [value if (n == 5 and k == column) else 1 for k in KEYS])
                for n in range(1, 502)]
        source = tmp.file("source.csv", csv_text(rows))
        return run(NUTRDAT, "build", source, "-o", os.path.join(tmp.path, "out.dat"), *options)

    def test_values_no_table_holds_are_refused_with_row_and_column(self):
        cases = [("-5", 'line 6, column "iron": -5 is negative; no food holds a negative amount'),
                 ("1e39", 'line 6, column "iron": 1e+39 is more than a table can store '
                          '(3.40282347e+38)'),
                 ("nan", 'line 6: "nan" in column "iron" is not a number'),
                 ("inf", 'line 6: "inf" in column "iron" is not a number'),
                 ("-infinity", 'line 6: "-infinity" in column "iron" is not a number'),
                 ("0x10", 'line 6: "0x10" in column "iron" is not a number'),
                 ("1,5", None), ("1.5.", 'line 6: "1.5." in column "iron" is not a number'),
                 ("1e", 'line 6: "1e" in column "iron" is not a number'),
                 (".", 'line 6: "." in column "iron" is not a number')]
        for value, error in cases:
            with self.subTest(value=value), Folder() as tmp:
                tmp.file("out.dat", b"old")
                status, out, err = self.build(tmp, f'"{value}"' if "," in value else value)
                self.assertEqual(status, 1)
                if error:
                    self.assertEqual(err, f"nutrdat: {tmp.path}/source.csv: {error}\n")
                self.assertEqual(tmp.read("out.dat"), b"old")

    def test_values_that_change_in_storing_are_named(self):
        cases = [("1e-50", 'line 6, column "iron": 1e-50 is stored as 0'),
                 ("1e-400", 'line 6, column "iron": 4.94065646e-324 is stored as 0'),
                 ("1e-44", 'line 6, column "iron": 1e-44 is stored as 9.80908925e-45')]
        for value, warning in cases:
            with self.subTest(value=value), Folder() as tmp:
                status, _, err = self.build(tmp, value)
                self.assertEqual(status, 0, err)
                self.assertEqual(err, f"nutrdat: warning: {tmp.path}/source.csv: {warning}\n")
        for value in ["0.1", "-0", "+2.5", "100.5", "1E-3", ".5", "5."]:
            with self.subTest(value=value), Folder() as tmp:
                self.assertEqual(self.build(tmp, value, column="protein")[2], "")

    def test_implausible_values_are_refused_unless_allowed(self):
        cases = [("protein", "100.6", "100.599998 g"), ("sodium", "150000", "150000 mg"),
                 ("vitamin_a", "1.5e8", "150000000 \u00b5g"),
                 ("protein", "3.4028235e38", "3.40282347e+38 g")]
        for column, value, shown in cases:
            with self.subTest(column=column, value=value), Folder() as tmp:
                tmp.file("out.dat", b"old")
                status, _, err = self.build(tmp, value, column)
                self.assertEqual(status, 1)
                self.assertEqual(err, f'nutrdat: {tmp.path}/source.csv: line 6, column "{column}": '
                                      f'{shown} per 100 g is implausible, more than 100 g per 100 g '
                                      '(--allow-implausible takes it)\n')
                self.assertEqual(tmp.read("out.dat"), b"old")
                status, _, err = self.build(tmp, value, column, "--allow-implausible")
                self.assertEqual((status, err), (0, ""))
                status, out, _ = run(NUTRDAT, "check", os.path.join(tmp.path, "out.dat"))
                self.assertEqual(status, 1)
                self.assertIn(f"{column} is implausible", out)

    def test_check_refuses_what_build_refuses(self):
        for value, fault in [(-5.0, "iron is negative: -5 mg per 100 g"), (math.nan, "iron is not a number"),
                             (math.inf, "iron is infinite")]:
            with self.subTest(value=value), Folder() as tmp:
                values = [value if k == "iron" else 1.0 for k in KEYS]
                path = tmp.file("t.dat", with_record(sound_table(), 5, record(b"FOOD 005", values)))
                status, out, _ = run(NUTRDAT, "check", path)
                self.assertEqual(status, 1)
                self.assertIn(f'{path}: food 5 "FOOD 005": {fault}\n', out)


class SelectionLists(unittest.TestCase):
    def build(self, tmp, listed):
        source = tmp.file("source.csv", csv_text([(f"FOOD {n:03d}", ONES) for n in range(1, 601)]))
        return run(NUTRDAT, "build", source, "--select", tmp.file("list.txt", listed),
                   "-o", os.path.join(tmp.path, "out.dat"))

    def test_faults_are_named_with_their_lines(self):
        body = "\n".join(str(n) for n in range(2, 502))
        cases = [("duplicate", "# chosen\n1\n" + body.replace("\n7\n", "\nfood 001\n") + "\n",
                  'the selection {listed} names "food 001" on line 8, and the same food on line 2'),
                 ("unknown", "1\n" + body.replace("\n9\n", "\nno such food\n") + "\n",
                  'the selection {listed} names "no such food" on line 9, which the source does not hold'),
                 ("each of several", "1\n" + body.replace("\n9\n", "\nno such food\n")
                                                .replace("\n20\n", "\n1\n") + "\n",
                  'the selection {listed} names "no such food" on line 9, which the source does not hold\n'
                  'nutrdat: {source}: the selection {listed} names "1" on line 20, and the same food on line 1')]
        for what, listed, error in cases:
            with self.subTest(what), Folder() as tmp:
                source, names = f"{tmp.path}/source.csv", {"listed": f"{tmp.path}/list.txt"}
                self.assertEqual(self.build(tmp, listed),
                                 (1, "", f"nutrdat: {source}: "
                                         f"{error.format(source=source, **names)}\n"))

    def test_a_byte_order_mark_is_accepted(self):
        with Folder() as tmp:
            listed = "\ufeff" + "\r\n".join(str(n) for n in range(1, 502)) + "\r\n"
            status, _, err = self.build(tmp, listed)
            self.assertEqual(status, 0, err)
            self.assertEqual(tmp.read("out.dat")[:8], b"FOOD 001")


class Messages(unittest.TestCase):
    def test_control_bytes_from_the_input_are_shown_as_codes(self):
        rows = [(f"FOOD {n:03d}", [1 if k != "iron" or n != 5 else "1\x1b[2J" for k in KEYS])
                for n in range(1, 502)]
        units = {"protein": "g", "fat": "g", "carbohydrate": "g", "water": "g", "vitamin_a": "µg"}
        mapping = "name = name\n" + "".join(
            f'{k} = {chr(34) + "pro" + chr(27) + "]0;x" + chr(7) + "t" + chr(34) if k == "protein" else k} '
            f"{units.get(k, 'mg')}\n" for k in KEYS)
        with Folder() as tmp:
            source = tmp.file("source.csv", csv_text(rows))
            good = tmp.file("good.csv", csv_text([(f"FOOD {n:03d}", ONES) for n in range(1, 601)]))
            cases = [
                (["build", source], 'line 6: "1\\x1B[2J" in column "iron" is not a number'),
                (["build", source, "--map", tmp.file("map.txt", mapping)],
                 'no column "pro\\x1B]0;x\\x07t" (mapping line 2)'),
                (["build", good, "--select", tmp.file("list.txt", "FOOD 001\nNO\x1b[5mSUCH\x9b\n")],
                 'the selection {tmp}/list.txt names "NO\\x1B[5mSUCH\\u009B" on line 2, which the '
                 "source does not hold"),
            ]
            for args, shown in cases:
                with self.subTest(args=args[2:]):
                    done = subprocess.run([NUTRDAT, *args, "-o", os.path.join(tmp.path, "o.dat")],
                                          capture_output=True)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual([b for b in done.stderr if b < 0x20 or b == 0x7F], [0x0A])
                    self.assertIn(shown.format(tmp=tmp.path), done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
