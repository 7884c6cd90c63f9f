"""The program under a terminal that goes away, signals, resizes and floods of keys."""

import os
import signal
import tempfile
import unittest

from orbalix_e2e import OrbalixTestCase, looks_of
from tmux_harness import TmuxTerminal, wait_for_exit

# The ways to reach each kind of wait: an environment for the program, the keys to press
# after the main screen shows, and the text that shows once it waits there.
WAITS = {
    "food selector": ("", [], "Food:"),
    "weight entry": ("", ["A", "Enter"], "Food: APPLE"),
    "confirmation box": ("", ["F10"], "Sure (Y/N) ?"),
    "help window": ("", ["F1"], "Esc To Exit"),
    "printer prompt": ("ORBALIX_LPT1=/dev/full", ["A", "Enter", "1", "Enter", "F5", "y"],
                       "Printer Error - (R)etry/(A)bort"),
    "totals page": ("", ["A", "Enter", "1", "Enter", "F3", "Escape"], "T O T A L"),
}


def close_pane(test, pid):
    test.term.kill_pane()


def send(signal_number):
    def deliver(test, pid):
        os.kill(pid, signal_number)
    deliver.__name__ = signal.Signals(signal_number).name
    return deliver


class EndsAtEveryWait(OrbalixTestCase):
    def fresh_terminal(self):
        self.term.close()
        self.term = TmuxTerminal(self.columns, self.rows)
        self.addCleanup(self.term.close)
        self.term.start_shell(cwd=self.folder)

    def reach(self, wait):
        env, keys, shown = WAITS[wait]
        pid = self.start_orbalix(env=env)
        self.wait_for_main_screen()
        for key in keys:  # one at a time, as typed: each screen is up before its key
            self.term.send_keys(key)
        self.term.wait_for_text(shown)
        return pid

    def test_gone_within_a_second_at_every_wait(self):
        for end in (close_pane, send(signal.SIGTERM), send(signal.SIGHUP)):
            for wait in WAITS:
                with self.subTest(wait=wait, end=end.__name__):
                    self.fresh_terminal()
                    pid = self.reach(wait)
                    end(self, pid)
                    self.assertTrue(wait_for_exit(pid, timeout=1.0), "still running")
                    if end is not close_pane:
                        self.assert_terminal_given_back()


class ResizeOnTheAnalysisPage(OrbalixTestCase):
    def test_page_comes_back_whole(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        for key in ("B", "R", "Enter", "1", "5", "0", "Enter", "F3"):
            self.term.send_keys(key)
        before = self.term.wait_for_text("BREAD, WHITE")
        self.term.resize(60, 20)
        self.term.wait_for_text("ORBALIX needs a terminal")
        self.term.resize(80, 25)
        after = self.term.wait_until(lambda s: s.contains("ORBALIX  ANALYSIS"), "the page")
        for row in range(1, 26):
            self.assertEqual(after.row(row), before.row(row), f"row {row}")
            for column in range(1, 81):
                # What the user sees: a blank shows its background only.
                self.assertEqual(looks_of(after.cell(column, row)),
                                 looks_of(before.cell(column, row)), f"({column}, {row})")
        self.term.send_keys("Escape")
        self.term.wait_for_text("T O T A L")
        self.term.send_keys("x")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assert_terminal_given_back()


class PastedFlood(OrbalixTestCase):
    ENTRIES = 50
    FIRST_FILLER = 10  # "ZZ FOOD 000" is food 10 of the fixture table
    F3, PGDN, BACKSPACE = "\x1bOR", "\x1b[6~", "\x7f"

    def flood(self):
        """A meal of 50 entries of 100 g, each found after searches typed and taken back and
        its weight typed over, then F3 and PgDn past the last page: over 10,000 keys."""
        keys = []
        for i in range(self.ENTRIES):
            keys += ["ZZ FOOD 0", self.BACKSPACE * 9] * 8
            keys += [f"ZZ FOOD {i:03d}\r"]
            keys += ["99", self.BACKSPACE * 2] * 20
            keys += ["100\r"]
        keys += [self.F3] + [self.PGDN] * self.ENTRIES
        return "".join(keys)

    def test_every_key_taken_in_order(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        text = self.flood()
        self.assertGreaterEqual(len(text), 10_000)
        with tempfile.NamedTemporaryFile("w", encoding="latin-1", delete=False) as paste:
            paste.write(text)
        self.addCleanup(os.unlink, paste.name)
        self.term.tmux("load-buffer", paste.name)
        self.term.tmux("paste-buffer", "-d")
        shown = self.term.wait_for_text("T O T A L", timeout=60)
        # Food n holds n g of protein and n + 0.1 g of fat per 100 g: a key lost or out of
        # order changes a food or a weight, and with it the sums over foods 10..59 at 100 g.
        self.assertIn("1725.000 g", shown.row(9), shown.text())
        self.assertIn("1730.000 g", shown.row(10), shown.text())
        self.term.send_keys("x")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
