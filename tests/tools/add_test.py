"""nutrdat add: one's own foods into a table, each where the foods that begin as it does
stand, or in the place of a food of the same name; room made by the foods named, then at the
end."""
import os
import unittest

from tool_support import KEYS, NUTRDAT, Folder, record, run

ONES = [1.0] * 13
BASE_NAMES = ([b"APPLE", b"APPLE, DRIED", b"BREAD", b"BREAD, RYE", b"MILK (WHOLE)", b"MILK",
               b"MILK, SKIM", b"MILKFISH"] + [b"ZZ %03d" % n for n in range(1, 494)])


def base_table():
    """A ranked table: MILK (WHOLE) before the bare MILK, as an everyday-first order has it."""
    return b"".join(record(n) for n in BASE_NAMES)


def names_of(table):
    return [table[at:at + 50].split(b"\0", 1)[0] for at in range(0, len(table), 102)]


def own_csv(*names, with_number=False):
    head = ("number," if with_number else "") + "name," + ",".join(KEYS)
    rows = [("1," if with_number else "") + (f'"{n}"' if "," in n else n) + "," + ",".join(["2"] * 13)
            for n in names]
    return "\n".join([head] + rows) + "\n"


class Add(unittest.TestCase):
    def add(self, tmp, mine, *options):
        base = tmp.file("base.dat", base_table())
        return run(NUTRDAT, "add", base, tmp.file("mine.csv", mine), "-o",
                   os.path.join(tmp.path, "out.dat"), *options)

    def test_each_food_goes_where_its_beginning_stands(self):
        cases = [  # (own food, where it lands among the first foods of the base)
            ("MILK, GOAT", [b"MILK (WHOLE)", b"MILK", b"MILK, GOAT", b"MILK, SKIM", b"MILKFISH"]),
            ("MILKSHAKE", [b"MILK (WHOLE)", b"MILK", b"MILK, SKIM", b"MILKFISH", b"MILKSHAKE"]),
            ("APRICOT", [b"APPLE", b"APPLE, DRIED", b"APRICOT", b"BREAD"]),
            ("BANANA", [b"APPLE, DRIED", b"BANANA", b"BREAD"]),
            ("CHEESE", [b"BREAD, RYE", b"CHEESE", b"MILK (WHOLE)"]),
        ]
        for mine, around in cases:
            with self.subTest(mine=mine), Folder() as tmp:
                status, out, err = self.add(tmp, own_csv(mine))
                self.assertEqual(status, 0, err)
                table = tmp.read("out.dat")
                names = names_of(table)
                self.assertEqual(len(names), 501)
                start = names.index(around[0])
                self.assertEqual(names[start:start + len(around)], around)
                self.assertEqual(run(NUTRDAT, "check", os.path.join(tmp.path, "out.dat"))[0], 0)

    def test_the_same_name_takes_its_place_room_is_made_by_the_named_then_the_last(self):
        with Folder() as tmp:
            base = os.path.join(tmp.path, "base.dat")
            status, out, err = self.add(tmp, own_csv("MILK", "OAT MILK", "TOFU", "ZEBU", with_number=True),
                                        "--replace", " bread, rye ")
            self.assertEqual((status, err), (0, ""))
            self.assertEqual(out.splitlines(), [
                f'{base}: food 4 "BREAD, RYE" makes room (named)',
                f'{base}: food 6 "MILK" takes the figures given (the same name)',
                f'{base}: food 501 "ZZ 493" makes room (at the end of the table)',
                f'{base}: food 500 "ZZ 492" makes room (at the end of the table)',
                f"wrote {tmp.path}/out.dat: 501 foods, 4 of them added"])
            table = tmp.read("out.dat")
            names = names_of(table)
            self.assertEqual(names[:10], [b"APPLE", b"APPLE, DRIED", b"BREAD", b"MILK (WHOLE)", b"MILK",
                                          b"MILK, SKIM", b"MILKFISH", b"OAT MILK", b"TOFU", b"ZEBU"])
            self.assertEqual(names[-1], b"ZZ 491")
            for name in (b"MILK", b"TOFU"):
                self.assertEqual(table[names.index(name) * 102:][:102], record(name, [2.0] * 13))

    def test_faults_are_refused_and_nothing_is_written(self):
        cases = [
            ("unknown food named", own_csv("X"), ["--replace", "NO SUCH FOOD"],
             '--replace "NO SUCH FOOD": the base table has no such food'),
            ("named twice", own_csv("X", "Y"), ["--replace", "BREAD", "--replace", "bread"],
             '--replace "bread": named twice'),
            ("more named than added", own_csv("X"), ["--replace", "BREAD", "--replace", "MILK"],
             "2 foods to replace but 1 to add: a table holds exactly 501"),
            ("named where the same name takes a place", own_csv("MILK", "X"),
             ["--replace", "BREAD", "--replace", "APPLE"],
             "2 foods to replace but 1 to add beside those that take a food's place: "
             "a table holds exactly 501"),
            ("no foods", own_csv(), [], "{mine}: no foods to add"),
            ("a value no table holds", own_csv("X").replace(",2\n", ",-2\n"), [],
             '{mine}: line 2, column "cholesterol": -2 is negative; no food holds a negative amount'),
            ("more than a table", own_csv(*[f"F{n}" for n in range(502)]), [],
             "{mine}: 502 foods, more than a table holds"),
            ("a food of the base twice", own_csv("X", "BREAD", "Y", "BREAD"), [],
             '{mine}: lines 3 and 5 both name "BREAD", food 3 of the base table; give its '
             "figures once"),
            ("an implausible value", own_csv("X").replace(",2\n", ",200000\n"), [],
             '{mine}: line 2, column "cholesterol": 200000 mg per 100 g is implausible, more than '
             "100 g per 100 g (--allow-implausible takes it)"),
        ]
        for what, mine, options, error in cases:
            with self.subTest(what), Folder() as tmp:
                status, out, err = self.add(tmp, mine, *options)
                self.assertEqual((status, out), (1, ""))
                self.assertEqual(err, "nutrdat: " + error.format(mine=os.path.join(tmp.path, "mine.csv")) + "\n")
                self.assertFalse(os.path.exists(os.path.join(tmp.path, "out.dat")))

    def test_the_base_must_be_a_table(self):
        with Folder() as tmp:
            base = tmp.file("base.dat", base_table()[:-1])
            status, _, err = run(NUTRDAT, "add", base, tmp.file("mine.csv", own_csv("X")),
                                 "-o", os.path.join(tmp.path, "out.dat"))
            self.assertEqual((status, err), (1, f"nutrdat: {base}: not a food table: 51101 bytes, "
                                                "a table is 51102 (501 foods of 102 bytes)\n"))


if __name__ == "__main__":
    unittest.main()
