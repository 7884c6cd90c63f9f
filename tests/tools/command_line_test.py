"""The arguments of both programs: --help and --version print and succeed, what they do not
take is refused on standard error with status 2."""
import os
import unittest

from tool_support import NUTRDAT, ORBALIX, run

VERSION = os.environ["VERSION"]
USAGE = ("Usage: orbalix [--meal MEAL] [TABLE] | --help | --version\n"
         "       orbalix --report MEAL [TABLE] | --csv MEAL [TABLE]\n")


class Orbalix(unittest.TestCase):
    def test_help_and_version(self):
        status, out, err = run(ORBALIX, "--help")
        self.assertEqual((status, err), (0, ""))
        self.assertTrue(out.startswith(USAGE), out)
        for said in ("ORBALIX_LPT1", "ORBALIX_PRINT", "ORBALIX_MEAL", "--meal MEAL", "share/orbalix/nutr.dat",
                     "ifct2017/nutr.dat"):
            self.assertIn(said, out)
        self.assertEqual(run(ORBALIX, "--version"), (0, f"orbalix {VERSION}\n", ""))

    def test_other_options_and_a_second_table_are_refused_with_usage(self):
        usage = USAGE
        unknown = "knows no option but --meal, --report, --csv, --help or --version"
        for args, error in [(["-h"], unknown), (["--versions"], unknown), (["--help", "x"], unknown),
                            (["a.dat", "b.dat"], "reads one TABLE only"),
                            ([""], "an empty TABLE names no file"),
                            (["--meal"], "--meal needs a meal file"),
                            (["--meal", ""], "an empty MEAL names no file"),
                            (["--meal", "a", "--meal", "b"], "takes one --meal, --report or --csv"),
                            (["--meal", "a", "--csv", "b"], "takes one --meal, --report or --csv")]:
            with self.subTest(args=args):
                self.assertEqual(run(ORBALIX, *args), (2, "", f"orbalix: {error}\n{usage}"))


class Nutrdat(unittest.TestCase):
    def test_help_of_the_tool_and_each_command(self):
        for args, first_line in [(["--help"], "Usage: nutrdat COMMAND [OPTION]..."),
                                 (["build", "--help"], "Usage: nutrdat build SOURCE.csv -o FILE"
                                                       " [--map MAPPING] [--select LIST | --first]"),
                                 (["check", "x", "--help"], "Usage: nutrdat check FILE"),
                                 (["recipe", "--help"], "Usage: nutrdat recipe MEAL BASE -o FILE "
                                                        "--name NAME [--weight G] [--replace FOOD]"),
                                 (["dump", "--help"], "Usage: nutrdat dump FILE [--csv]")]:
            with self.subTest(args=args):
                status, out, err = run(NUTRDAT, *args)
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(out.splitlines()[0], first_line)
        self.assertEqual(run(NUTRDAT, "--version"), (0, f"nutrdat {VERSION}\n", ""))

    def test_wrong_arguments_are_refused(self):
        cases = [([], "no command given", "--help"),
                 (["make"], "unknown command make", "--help"),
                 (["build", "a.csv"], "no output file given (-o FILE)", "build --help"),
                 (["build", "-o", "x.dat"], "no source CSV given", "build --help"),
                 (["build", "a.csv", "-o"], "-o needs a file name", "build --help"),
                 (["build", "a.csv", "b.csv", "-o", "x"], "more than one source: b.csv", "build --help"),
                 (["build", "a.csv", "-o", "x", "--first", "--select", "s"],
                  "--select and --first exclude each other", "build --help"),
                 (["build", "a.csv", "-o", "x", "--fast"], "unknown option --fast", "build --help"),
                 (["check"], "check takes one table file", "check --help"),
                 (["check", "a", "b"], "check takes one table file", "check --help"),
                 (["dump", "a", "--tsv"], "unknown option --tsv", "dump --help"),
                 (["recipe", "m.meal"], "recipe takes a meal file and a base table", "recipe --help"),
                 (["recipe", "m.meal", "t.dat", "--name", "X"], "no output file given (-o FILE)",
                  "recipe --help"),
                 (["recipe", "m.meal", "t.dat", "-o", "x"], "no name given for the new food (--name NAME)",
                  "recipe --help"),
                 (["recipe", "m.meal", "t.dat", "-o", "x", "--name"], "--name needs a value", "recipe --help")]
        for weight in ["0", "-5", "x", "1e999", "nan"]:
            cases.append((["recipe", "m.meal", "t.dat", "-o", "x", "--name", "X", "--weight", weight],
                          f"--weight {weight}: not a weight in grams above 0", "recipe --help"))
        for args, error, help_args in cases:
            with self.subTest(args=args):
                self.assertEqual(run(NUTRDAT, *args),
                                 (2, "", f'nutrdat: {error}\nTry "nutrdat {help_args}".\n'))


if __name__ == "__main__":
    unittest.main()
