"""A print's own outcome in a real terminal: a print command that fails after taking the
report, a report file over the size limit, two programs printing to one file at once, and
the screen after a report that went to the terminal itself."""

import os
import shlex
import unittest

from orbalix_e2e import OrbalixTestCase
from food_table_fixture import write_food_table
from tmux_harness import PROMPT as SHELL_PROMPT, TmuxTerminal, orbalix_binary, wait_for_exit

PROMPT = "Printer Error - (R)etry/(A)bort"
FULL_MEAL = 50


def meal_keys(entries):
    """The keys of a meal of entries times 1 g of the first food beginning with A."""
    return ["A", "Enter", "1", "Enter"] * entries


class PrintResults(OrbalixTestCase):
    def test_command_that_fails_after_taking_the_report_gives_the_prompt(self):
        command = "|cat > r.txt; exit 3"
        pid = self.print_one_food_to(command)
        self.term.wait_for_text(PROMPT)
        with open(os.path.join(self.folder, "r.txt"), "rb") as taken:
            self.assertEqual(taken.read().count(b"\f"), 2, "the command had the whole report")
        self.term.send_keys("a")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assertTrue(wait_for_exit(pid))
        self.assert_terminal_given_back()
        # The cause, on standard error once the terminal is given back.
        self.term.wait_for_text("failed: the command ended with status")

    def test_file_over_the_size_limit_gives_the_prompt_and_the_terminal_back(self):
        self.term.run("ulimit -f 1")  # blocks of 512 bytes in this shell: less than a report
        report = os.path.join(self.folder, "report.prn")
        pid = self.print_one_food_to(report)
        self.term.wait_for_text(PROMPT)
        self.term.send_keys("r")
        self.term.wait_for_text(PROMPT)
        self.term.send_keys("a")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assertTrue(wait_for_exit(pid), "the program is still running")
        self.assert_terminal_given_back()
        self.assertEqual(os.path.getsize(report), 512)


class ReportFiles(OrbalixTestCase):
    def print_full_meal(self, term, destination):
        """Starts the program in term, builds a meal of 50 entries and asks to print it to
        destination; the program's process id."""
        term.run(f"ORBALIX_LPT1={shlex.quote(destination)} {shlex.quote(orbalix_binary())}")
        term.wait_for_text(" F10 - Exit ")
        # F5 is acted on once every key before it has been.
        term.send_keys(*meal_keys(FULL_MEAL), "F5")
        term.wait_for_text("Sure (Y/N) ?", timeout=20)

    def test_two_programs_printing_to_one_file_give_two_whole_reports(self):
        write_food_table(self.folder)
        other = TmuxTerminal()
        self.addCleanup(other.close)
        other.start_shell(cwd=self.folder)

        alone = os.path.join(self.folder, "alone.prn")
        self.print_full_meal(self.term, alone)
        self.term.send_keys("y")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assert_terminal_given_back()
        with open(alone, "rb") as printed:
            one_report = printed.read()
        self.assertEqual(one_report.count(b" Food _______ "), FULL_MEAL)

        shared = os.path.join(self.folder, "shared.prn")
        for term in (self.term, other):
            self.print_full_meal(term, shared)
        self.term.send_keys("y")
        other.send_keys("y")
        for term in (self.term, other):
            term.wait_for_text(" F10 - Exit ")
            term.send_keys("F10")
            term.wait_for_text("Sure (Y/N) ?")
            term.send_keys("y")
            term.wait_for_text(SHELL_PROMPT)
        with open(shared, "rb") as printed:
            both = printed.read()
        self.assertEqual(len(both), 2 * len(one_report))
        self.assertTrue(both == one_report + one_report, "the two reports are mixed")


class ScreenAfterPrinting(OrbalixTestCase):
    def test_a_report_written_over_the_screen_is_painted_over(self):
        for destination in ("/dev/tty", "|cat > /dev/tty"):
            with self.subTest(destination=destination):
                self.start_orbalix(env=f"ORBALIX_LPT1={shlex.quote(destination)}")
                before = self.wait_for_main_screen().text()
                self.term.send_keys("A", "Enter", "1", "Enter", "F5")
                self.term.wait_for_text("Sure (Y/N) ?")
                self.term.send_keys("y")
                # The selector starts afresh on the main screen, exactly as it was.
                self.term.wait_until(lambda s: s.text() == before, "the main screen whole",
                                     timeout=10)
                self.leave_with_f10()
                self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
