"""Printing through CUPS: a meal's report sent in UTF-8 with `|lp -d QUEUE` to a queue of the
test's own cupsd that makes PDF, through the README's PDF recipe, and a meal file's report
piped from `orbalix --report` as the README shows, read back page by page;
a paused queue, which holds the job until it is enabled; and a server that is not running, a
queue that refuses jobs or a server that never answers, which must give the printer-fault
prompt, never a hang."""

import os
import shlex
import socket
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from cups_pdf import page_count, page_texts
from cups_server import PrivateCups, missing_tools
from expected_report import report_bytes
from food_table_fixture import write_table_of
from meal_session import MealTestCase
from nutrient_rules import read_food_table
from printing_faults_e2e_test import children
from tmux_harness import orbalix_binary

PDF_QUEUE = "orbalix-pdf"
REFUSING_QUEUE = "orbalix-refusing"
PAUSED_QUEUE = "orbalix-paused"
PRINTER_ERROR = "Printer Error - (R)etry/(A)bort"

# Names with code page 437 letters, signs and box glyphs; the amounts reach kg, g and mg.
FOODS = [
    ("CAFÉ AU LAIT", [3.2, 3.4, 4.8, 87.9, 112.0, 0.05, 41.0, 28.0, 0.04, 0.16, 0.9, 0.5, 11.0]),
    ("JALAPEÑO, SLICED ═╗ ±5%",
     [0.9, 0.4, 3.7, 91.7, 12.0, 0.25, 3.0, 54.0, 0.04, 0.07, 1.28, 118.6, 0.0]),
    ("SOUP ½ CUP ░▒▓", [2.1, 1.2, 6.3, 88.0, 20.0, 0.6, 380.0, 120.0, 0.05, 0.04, 0.7, 2.0, 3.0]),
    ("TOFU µ° ≈ ß", [8.1, 4.8, 1.9, 84.6, 350.0, 5.4, 7.0, 0.0, 0.08, 0.05, 0.2, 0.1, 0.0]),
]
MEAL = [(1, 250), (2, 5000), (3, 335), (4, 1200)]


def artefact_folder():
    """Where pictures of what a test saw are kept for a reader: the folder ctest names in the
    build tree, else one in the temporary folder; never the current folder, which may be the
    source tree."""
    named = os.environ.get("ORBALIX_E2E_ARTEFACTS")
    folder = Path(named) if named else Path(tempfile.gettempdir()) / "orbalix-e2e-artefacts"
    folder.mkdir(parents=True, exist_ok=True)
    return folder


def readme_recipe(word):
    """The README's printing recipe, an indented command line, that holds word."""
    readme = Path(__file__).resolve().parents[2] / "README.md"
    return next(line.strip() for line in readme.read_text().splitlines()
                if line.startswith("    ") and word in line)


def text_lines(page):
    """The page's lines that hold text, each with its runs of blanks as one: pdftotext lays a
    line's words out again from where they are drawn."""
    return [" ".join(line.split()) for line in page.splitlines() if line.strip()]


class PrintingThroughCups(MealTestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        missing = missing_tools()
        if missing:
            raise AssertionError(f"{', '.join(missing)} missing: see scripts/packages/test.txt")
        # In /tmp: the server's filters (run as lp) must pass through every folder above it,
        # and the socket's path must stay short.
        folder = tempfile.TemporaryDirectory(prefix="orbalix-cups-", dir="/tmp")
        cls.addClassCleanup(folder.cleanup)
        cls.cups = PrivateCups(Path(folder.name) / "cups")
        Path(folder.name).chmod(0o755)
        cls.cups.start()
        cls.addClassCleanup(cls.cups.stop)
        cls.pdf = cls.cups.add_pdf_queue(PDF_QUEUE)
        cls.cups.add_pdf_queue(REFUSING_QUEUE)
        cls.cups.admin("cupsreject", REFUSING_QUEUE)
        cls.paused_pdf = cls.cups.add_pdf_queue(PAUSED_QUEUE)
        cls.cups.admin("cupsdisable", PAUSED_QUEUE)

    def start_printing_to(self, destination, settings="", server=None):
        """Starts the program on the fixture table with ORBALIX_LPT1=destination and
        CUPS_SERVER at server (the private one unless given)."""
        server = shlex.quote(str(server or self.cups.socket))
        return self.start_on_table_of(FOODS, env=f"CUPS_SERVER={server} {settings} "
                                                 f"ORBALIX_LPT1={shlex.quote(destination)}")

    def enter_meal_and_print(self, meal):
        """Enters the meal of (food number, grams), then F5 and Y; the report's bytes."""
        self.wait_for_fresh_selector()
        for number, grams in meal:
            food = self.foods[number]
            self.add_entry(food.name[:3], food.name, grams)
        self.term.send_keys("F5")
        self.term.wait_for_text("PRINT  : Sure (Y/N) ?")
        self.term.send_keys("y")
        return report_bytes([(self.foods[number], grams) for number, grams in meal])

    def print_and_leave(self, destination, meal, settings=""):
        """Prints the meal's report and leaves the program; the report's bytes."""
        self.start_printing_to(destination, settings)
        report = self.enter_meal_and_print(meal)
        self.wait_for_fresh_selector()
        self.leave_with_f10()
        self.assert_terminal_given_back()
        return report

    def assert_pdf_holds(self, pdf, report):
        """The PDF has a page for each form feed of the report, none empty before them, each
        with the lines of its page of the report."""
        text = report.decode("cp437")
        expected_pages = text.split("\f")[1:]  # each page of the report begins with its own
        self.assertEqual(page_count(pdf), len(expected_pages))
        pages, unreadable = page_texts(pdf, text)
        self.assertLessEqual(len(unreadable), 3, unreadable)
        for number, (page, expected) in enumerate(zip(pages, expected_pages), start=1):
            readable = "".join(" " if c in unreadable else c for c in expected)
            self.assertEqual(text_lines(page), text_lines(readable), f"page {number}")

    def test_utf8_report_through_a_queue_becomes_a_pdf_page_for_each_form_feed(self):
        jobs_before = len(self.cups.completed_jobs())
        report = self.print_and_leave(f"|lp -d {PDF_QUEUE}", MEAL, "ORBALIX_PRINT=utf8")
        self.cups.wait_for_jobs(jobs_before + 1)
        self.assertEqual(report.count(b"\f"), 3)  # three entries a page, then the totals
        self.assert_pdf_holds(self.pdf, report)
        rendered = artefact_folder() / "cups_report_page"
        subprocess.run(["pdftoppm", "-r", "60", "-f", "1", "-l", "1", "-singlefile", "-png",
                        str(self.pdf), str(rendered)], check=True)
        self.assertGreater(rendered.with_suffix(".png").stat().st_size, 0)
        print(f"page 1 as rendered: {rendered.with_suffix('.png')}", file=sys.stderr)

    def test_readme_pdf_recipe_makes_a_pdf_of_the_report(self):
        settings = dict(a.split("=", 1) for a in shlex.split(readme_recipe("cupsfilter"))[:-1])
        self.assertEqual(settings.pop("ORBALIX_PRINT"), "utf8")
        destination = settings.pop("ORBALIX_LPT1")
        report = self.print_and_leave(destination, MEAL[:1], "ORBALIX_PRINT=utf8 HOME=.")
        made = sorted(Path(self.folder).glob("meal-*.pdf"))
        self.assertEqual(len(made), 1, made)
        self.assert_pdf_holds(made[0], report)

    def test_readme_report_recipe_prints_a_meal_file_without_a_terminal(self):
        foods = read_food_table(write_table_of(self.folder, FOODS))
        Path(self.folder, "today.meal").write_text(
            "".join(f"{grams} {foods[number].name}\n" for number, grams in MEAL), encoding="utf-8")
        command = readme_recipe("ORBALIX_PRINT=utf8 orbalix --report").split("#")[0]
        command = command.replace(" orbalix ", f" {shlex.quote(orbalix_binary())} ").replace("QUEUE", PDF_QUEUE)
        jobs_before = len(self.cups.completed_jobs())
        subprocess.run(command, shell=True, cwd=self.folder, env=self.cups.env, check=True,
                       stdin=subprocess.DEVNULL, capture_output=True)
        self.cups.wait_for_jobs(jobs_before + 1)
        self.assert_pdf_holds(self.pdf, report_bytes([(foods[number], grams) for number, grams in MEAL]))

    def test_paused_queue_takes_the_job_and_prints_it_when_enabled(self):
        # lp hands the job over and ends: no prompt, and the program goes on at once.
        report = self.print_and_leave(f"|lp -d {PAUSED_QUEUE}", MEAL[:1], "ORBALIX_PRINT=utf8")
        held = [job for job in self.cups.pending_jobs() if job.startswith(PAUSED_QUEUE + "-")]
        self.assertEqual(len(held), 1, held)
        self.assertFalse(self.paused_pdf.exists())
        jobs_before = len(self.cups.completed_jobs())
        self.cups.admin("cupsenable", PAUSED_QUEUE)
        self.cups.wait_for_jobs(jobs_before + 1)
        self.assert_pdf_holds(self.paused_pdf, report)

    def test_server_down_refusing_or_silent_gives_the_printer_fault_prompt(self):
        # A server that takes the connection and never answers: lp waits on it, the report
        # stalls in the pipe, and the stall time (shortened here) ends in the prompt.
        silent = socket.socket(socket.AF_UNIX)
        self.addCleanup(silent.close)
        silent.bind(str(Path(self.folder) / "silent.sock"))
        silent.listen()
        cases = {"server not running": (PDF_QUEUE, Path(self.folder) / "no-server.sock"),
                 "queue refusing jobs": (REFUSING_QUEUE, None),
                 "server not answering": (PDF_QUEUE, Path(self.folder) / "silent.sock")}
        for case, (queue, server) in cases.items():
            with self.subTest(case):
                pid = self.start_printing_to(f"|lp -d {queue}", "ORBALIX_PRINTER_TIMEOUTS=500,2000",
                                             server=server)
                self.enter_meal_and_print(MEAL[:1])
                self.term.wait_for_text(PRINTER_ERROR)
                self.term.send_keys("a")
                self.wait_for_fresh_selector()
                self.assertEqual(children(pid), [])  # lp ended with the report
                self.leave_with_f10()
                self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
