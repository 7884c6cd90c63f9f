"""The scripts behind the IFCT 2017 table: the package check, the choice and names of the
foods, the zeros that stand for "not analysed", and the lists in data/README.md that they
write."""
import base64
import contextlib
import csv
import hashlib
import importlib.util
import io
import os
import sys
import tarfile
import unittest

from tool_support import DATA, Folder, run

IFCT = os.path.join(DATA, "ifct2017")


def script(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(IFCT, name + ".py"))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


extract = script("extract_compositions")
select = script("select_ifct2017")
not_analysed = script("not_analysed")


def readme_block(start, end):
    with open(os.path.join(DATA, "README.md"), encoding="utf-8") as f:
        lines = f.read().split("\n")
    first = lines.index(start) + 1
    return lines[first:lines.index(end, first)]


def food(code, name, grup="Other Vegetables", lang="", regn="1", **values):
    row = {"code": code, "name": name, "scie": "", "lang": lang, "grup": grup, "regn": regn,
           "fatce": "1", "cartoid": "0"}
    row.update({c: "0" for c in select.VALUE_COLUMNS if c != "fatce"})
    row.update({k: str(v) for k, v in values.items()})
    return row


class CommittedFiles(unittest.TestCase):
    def test_selection_and_readme_lists_are_what_the_scripts_write(self):
        status, out, err = run(sys.executable, os.path.join(IFCT, "select_ifct2017.py"))
        self.assertEqual(status, 0, err)
        with open(os.path.join(IFCT, "ifct2017.csv"), encoding="utf-8") as f:
            self.assertEqual(out, f.read())

        status, out, err = run(sys.executable, os.path.join(IFCT, "not_analysed.py"))
        self.assertEqual(status, 0, err)
        self.assertEqual(readme_block(not_analysed.START, not_analysed.END), out.split("\n")[:-1])

        with open(os.path.join(IFCT, "everyday_words.txt"), encoding="utf-8") as f:
            words = [w for line in f if not line.startswith("#") for w in line.split()]
        self.assertEqual(len(words), 30)
        status, out, err = run(sys.executable, os.path.join(DATA, "landing_words.py"),
                               os.path.join(IFCT, "nutr.dat"), *words)
        self.assertEqual(status, 0, err)
        self.assertEqual(readme_block("<!-- landing words of ifct2017/nutr.dat -->",
                                      "<!-- end of landing words -->"), out.split("\n")[:-1])


class PackageCheck(unittest.TestCase):
    def package(self, index_csv):
        data = io.BytesIO()
        with tarfile.open(fileobj=data, mode="w:gz") as tar:
            member = tarfile.TarInfo("package/index.csv")
            member.size = len(index_csv)
            tar.addfile(member, io.BytesIO(index_csv))
        return data.getvalue()

    def test_a_package_of_another_integrity_is_refused_before_reading(self):
        with Folder() as tmp:
            path = tmp.file("p.tgz", b"not the package")
            status, out, err = run(sys.executable, os.path.join(IFCT, "extract_compositions.py"), path)
        self.assertNotEqual(status, 0)
        self.assertEqual(out, "")
        self.assertIn("expected " + extract.INTEGRITY, err)

    def test_keeps_the_named_columns_of_every_row_values_unchanged(self):
        header = ",".join(f'"Label {c}; {c}"' for c in reversed(extract.COLUMNS)) + ',"Extra; xtra"'
        row = ",".join(f'"{c}, 1.50"' if c == "lang" else f"{c}1" for c in reversed(extract.COLUMNS))
        package = self.package(f"{header}\n{row},9\n".encode("utf-8"))
        digest = "sha512-" + base64.b64encode(hashlib.sha512(package).digest()).decode("ascii")
        with Folder() as tmp:
            path = tmp.file("p.tgz", package)
            out = io.StringIO()
            saved = extract.INTEGRITY, sys.argv
            try:
                extract.INTEGRITY, sys.argv = digest, ["extract", path]
                with contextlib.redirect_stdout(out):
                    extract.main()
            finally:
                extract.INTEGRITY, sys.argv = saved
        rows = list(csv.DictReader(io.StringIO(out.getvalue())))
        self.assertEqual(list(rows[0]), extract.COLUMNS)
        self.assertEqual(rows, [{c: "lang, 1.50" if c == "lang" else f"{c}1" for c in extract.COLUMNS}])


class Names(unittest.TestCase):
    def test_sea_foods_with_regional_names_take_the_english_name_kind_first(self):
        cases = [  # name, group, lang, expected
            ("Kayrai", "Marine Fish", "E. Yellowfin tuna, Yellow Fin Tuna; G. Gedar; Common. Tuna",
             "TUNA, YELLOWFIN (KAYRAI)"),
            ("Betki", "Marine Fish", "E. Barramundi, Asian sea bass", "BARRAMUNDI (BETKI)"),
            ("Vanjaram kalava", "Marine Fish", "E. Narrow-barred Spanish mackerel",
             "MACKEREL, NARROW-BARRED SPANISH"),  # no room for the regional name
            ("Mackerel", "Marine Fish", "E. Indian mackerel", None),      # a word in common
            ("Milk fish", "Marine Fish", "E. Milkfish, White Mullet", None),  # written together
            ("Kite fish", "Marine Fish", "E. Shortfin devil ray; Common. Ray",
             "RAY, SHORTFIN DEVIL (KITE FISH)"),                         # "fish" alone is no match
            ("Pomfret, snub nose", "Marine Fish", "E. Snubnose Pampano", None),  # English form
            ("Black snapper", "Marine Fish", "[Place of collection: Kolkata]", None),  # no English
            ("Bajra", "Cereals and Millets", "E. Pearl millet; H. Bajra", None),  # not a sea food
        ]
        for name, grup, lang, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(select.english_name(food("X", name, grup, lang)), expected)

    def test_faults_stop_the_script(self):
        faults = select.name_faults({"A": "OKRA", "B": "OKRA", "C": "Okra", "D": "X" * 48,
                                     "E": "CAF\u00c9", "F": "FINE, 47" + "." * 39})
        self.assertEqual([f.split(":")[0] for f in faults], ["C", "D", "E", "B"])

    def test_numbered_cultivars_give_way_to_all_varieties_and_fish_fill_the_rest(self):
        foods = [food("D01", "Brinjal-1"), food("D02", "Brinjal-2"),
                 food("D03", "Brinjal - all varieties"), food("D04", "Gourd-1"),
                 food("P01", "Cod", "Marine Fish", regn="1", lang="H. A; Tam. B"),
                 food("P02", "Eel", "Marine Fish", regn="2"),
                 food("P03", "Ray", "Marine Fish", regn="1", lang="H. A")]
        saved = select.FOOD_COUNT
        try:
            select.FOOD_COUNT = 4
            chosen = [f["code"] for f in select.chosen_foods(foods)]
        finally:
            select.FOOD_COUNT = saved
        self.assertEqual(chosen, ["D03", "D04", "P01", "P02"])
        self.assertEqual(select.table_name(foods[2], {}), "BRINJAL")


class NotAnalysed(unittest.TestCase):
    def test_zeros_of_gaps_are_told_from_true_zeros(self):
        cow = food("L1", "Milk", "Milk and Milk Products", ca=0.1, cartb=1e-5, thia=3e-5)
        meat = [food(f"O{i}", f"Meat {i}", "Animal Meat", retol=1e-5, cholc=0.05, ca=0.01,
                     thia=1e-4) for i in range(5)]
        rohu = food("O9", "Rohu", "Animal Meat", retol=1e-5, cholc=0.05, ca=0.01)  # no thiamin
        white = food("M1", "Egg white", "Egg and Egg Products", fatce=0.06, ca=0.01)
        yolk = food("M2", "Egg yolk", "Egg and Egg Products", retol=1e-4, cholc=1.0, ca=0.1)
        rice = food("A1", "Rice", "Cereals and Millets", ca=0.01, cartoid=1e-5)
        dal = food("B1", "Dal", "Grain Legumes", ca=0.05, cartb=1e-5, cartoid=1e-5)
        groups, whole, single = not_analysed.not_analysed([cow, *meat, rohu, white, yolk, rice, dal])
        self.assertEqual(whole["Milk and Milk Products"], ["retol", "cholc"])  # others have them
        self.assertNotIn("retol", whole.get("Cereals and Millets", []))  # no plant food has any
        self.assertEqual(whole["Animal Meat"], ["cartb"])  # milk and yolk are analysed for it
        self.assertEqual(single, {"O9": ["thia"]})  # egg white has no fat; rice has carotenoids


if __name__ == "__main__":
    unittest.main()
