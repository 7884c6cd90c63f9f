"""The bundled tables rebuild from their sources byte for byte, and dump then build gives the
same table back."""
import os
import sys
import unittest

from tool_support import DATA, KEYS, NUTRDAT, Folder, record, run, sound_table


def bundled(*parts):
    return os.path.join(DATA, *parts)


SOURCES = {  # table: the build arguments that make it
    "nutr.dat": [bundled("sr28", "sr28.csv"), "--map", bundled("sr28", "sr28.map")],
    "ifct2017/nutr.dat": [bundled("ifct2017", "ifct2017.csv"), "--map", bundled("ifct2017", "ifct2017.map")],
}
TABLES = list(SOURCES)
sys.path.insert(0, DATA)
from table_order import order_faults, read_names  # noqa: E402


class BundledTables(unittest.TestCase):
    def test_rebuild_from_source_equals_committed_file(self):
        for table, args in SOURCES.items():
            with self.subTest(table=table), Folder() as tmp:
                status, out, err = run(NUTRDAT, "build", *args, "-o", os.path.join(tmp.path, "t.dat"))
                self.assertEqual(status, 0, err)
                with open(bundled(table), "rb") as f:
                    self.assertEqual(tmp.read("t.dat"), f.read())

    def test_bundled_tables_are_sound_and_keep_each_beginning_together(self):
        for table in TABLES:
            with self.subTest(table=table):
                status, out, _ = run(NUTRDAT, "check", bundled(table))
                self.assertEqual((status, out), (0, f"{bundled(table)}: sound, 501 foods\n"))
                self.assertEqual(order_faults(read_names(bundled(table))), [])


class DumpThenBuild(unittest.TestCase):
    def test_gives_the_same_bytes(self):
        awkward = sound_table()
        # Values whose decimal form needs all nine digits, names with CSV marks and code
        # page 437 letters and pictures, a 50-byte name without a zero byte, all in order.
        awkward = (record(b'"QUOTED", WITH COMMA', [0.1, 1e-7, 3.4028235e38, 16777217.0, 0.0,
                                                    1.17549435e-38, 2.5, 123456.789, 0.3, 7e-45,
                                                    99.99, 1.0 / 3.0, 65504.0])
                   + record(b"CR\x8fME \x9a\xe6 \xdb\x01\xa0") + awkward[2 * 102:-102]
                   + record(b"Z" * 50))
        tables = {"awkward": awkward}
        for table in TABLES:
            with open(bundled(table), "rb") as f:
                tables[table] = f.read()
        for name, table in tables.items():
            with self.subTest(table=name), Folder() as tmp:
                source = tmp.file("in.dat", table)
                status, csv, err = run(NUTRDAT, "dump", source, "--csv")
                self.assertEqual(status, 0, err)
                tmp.file("dump.csv", csv)
                # The awkward values hold more than a food can: built as asked.
                status, _, err = run(NUTRDAT, "build", os.path.join(tmp.path, "dump.csv"),
                                     "-o", os.path.join(tmp.path, "out.dat"), "--allow-implausible")
                self.assertEqual(status, 0, err)
                self.assertEqual(tmp.read("out.dat"), table)

    def test_names_a_spreadsheet_takes_for_formulas_are_dumped_as_text_and_built_back(self):
        names = [b"=CMD|' /C CALC'!A0", b"+1+1", b"-2", b"@SUM(A1)", b'=HYPERLINK("X")',
                 b"'QUOTED", b"''=X", b"\t=TAB"]
        fields = ["'=CMD|' /C CALC'!A0", "'+1+1", "'-2", "'@SUM(A1)", '"' + "'" + '=HYPERLINK(""X"")"',
                  "''QUOTED", "'" + "''=X", "\u25cb=TAB"]  # a tab is shown as its picture
        table = b"".join(record(n) for n in names) + sound_table()[len(names) * 102:]
        with Folder() as tmp:
            status, csv, err = run(NUTRDAT, "dump", tmp.file("in.dat", table), "--csv")
            self.assertEqual(status, 0, err)
            lines = csv.splitlines()
            for n, field in enumerate(fields, 1):
                self.assertTrue(lines[n].startswith(f"{n},{field},"), lines[n])
            dump = tmp.file("dump.csv", csv)
            status, _, err = run(NUTRDAT, "build", dump, "-o", os.path.join(tmp.path, "out.dat"))
            self.assertEqual(status, 0, err)
            self.assertEqual(tmp.read("out.dat"), table)
            # A source read through a mapping is no dump: its names are never changed.
            units = {"protein": "g", "fat": "g", "carbohydrate": "g", "water": "g", "vitamin_a": "µg"}
            mapping = tmp.file("map.txt", "name = name\n" + "".join(
                f"{k} = {k} {units.get(k, 'mg')}\n" for k in KEYS))
            status, _, err = run(NUTRDAT, "build", dump, "--map", mapping, "-o",
                                 os.path.join(tmp.path, "mapped.dat"))
            self.assertEqual(status, 0, err)
            self.assertEqual(tmp.read("mapped.dat")[:50].rstrip(b"\0"), b"'=CMD|' /C CALC'!A0")

if __name__ == "__main__":
    unittest.main()
