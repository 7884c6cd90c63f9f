"""ORBALIX in st on a private virtual X server. st's Delete key sends CSI P until a program
turns keypad-transmit mode on, and CSI 3 ~ after: pressed as on a keyboard, Delete removes an
analysis page's entry and does not open the help on the main screen. In that mode st's keypad
sends its arrows as SS3 keys: they move the food list, and its digits type a weight. The
screen is read back as text: st prints its whole screen to its I/O file on Shift+Print."""

import tempfile
import time
import unittest
from pathlib import Path

from food_table_fixture import write_food_table
from tmux_harness import orbalix_binary
from x_display import VirtualDisplay
from x_window import XWindow

DEFAULT_TIMEOUT = 5.0
POLL_INTERVAL = 0.05
ROWS = 25


class StWindow(XWindow):
    """st of 80 x 25 at the top left of display, running command in cwd, its I/O recorded in
    cwd/st-io; a context manager that closes the window."""

    def __init__(self, display, command, cwd):
        self.io_path = Path(cwd, "st-io")
        super().__init__(display, ["stterm", "-o", str(self.io_path), "-g", "80x25+0+0",
                                   "-f", "Monospace:pixelsize=12:antialias=false",
                                   "-e", *command], cwd, "st")

    def screen_rows(self):
        """The 25 rows as st prints them (trailing blanks dropped). Only the lines printed
        after this call are read, so frames recorded before it do not count."""
        start = self.io_path.stat().st_size if self.io_path.exists() else 0
        self.press("shift+Print")
        deadline = time.monotonic() + DEFAULT_TIMEOUT
        while True:
            data = self.io_path.read_bytes()[start:] if self.io_path.exists() else b""
            lines = data.decode("utf-8", errors="replace").split("\n")
            if len(lines) > ROWS:
                return [line.rstrip() for line in lines[-ROWS - 1:-1]]
            if time.monotonic() > deadline:
                raise AssertionError("st printed no screen")
            time.sleep(POLL_INTERVAL)

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """Reads the screen until predicate(rows) holds; returns those rows."""
        deadline = time.monotonic() + timeout
        while True:
            rows = self.screen_rows()
            if predicate(rows):
                return rows
            if time.monotonic() > deadline:
                shown = "\n".join(rows)
                raise AssertionError(f"gave up waiting for {what}; st shows:\n{shown}")
            time.sleep(POLL_INTERVAL)


def page_line(rows):
    """The analysis page's entry line: its number and food."""
    return rows[6][12:80].rstrip()


class OrbalixInSt(unittest.TestCase):
    def setUp(self):
        self.display = VirtualDisplay()
        self.addCleanup(self.display.close)
        folder = tempfile.TemporaryDirectory(prefix="orbalix-st-")
        self.addCleanup(folder.cleanup)
        write_food_table(folder.name)
        self.st = StWindow(self.display, [orbalix_binary()], folder.name)
        self.addCleanup(self.st.close)

    def add_entry(self, letters, food, grams):
        """Types letters until food heads the list, takes it and gives its weight; returns
        once the Food field is empty again."""
        self.st.type_text(letters)
        self.st.wait_until(lambda rows: rows[10].strip(" ║") == food, f"{food} first")
        self.st.press("Return")
        self.st.type_text(str(grams))
        self.st.press("Return")
        self.st.wait_until(lambda rows: rows[7].strip(" ║") == "Food:", f"{food} taken")

    def test_delete_removes_an_entry_and_never_opens_the_help(self):
        self.st.wait_until(lambda rows: rows[23].endswith("F10 - Exit"), "the main screen")
        # Delete on the main screen: had it been taken for F1, the help would hold the
        # keyboard and the letter after it would not choose BANANA.
        self.st.press("Delete")
        self.add_entry("B", "BANANA", 100)
        self.assertFalse(any("H E L P" in row for row in self.st.screen_rows()))
        self.add_entry("A", "APPLE", 50)

        self.st.press("F3")
        self.st.wait_until(lambda rows: page_line(rows) == " 1 _______ BANANA", "page 1")
        self.st.press("Next")
        self.st.wait_until(lambda rows: page_line(rows) == " 2 _______ APPLE", "page 2")
        self.st.press("Delete")
        self.st.wait_until(lambda rows: "DELETE : Sure (Y/N) ?" in rows[13], "the question")
        self.st.press("y")
        # The last entry gone, the page before it shows, and no second page is left.
        self.st.wait_until(lambda rows: page_line(rows) == " 1 _______ BANANA", "page 1 again")
        self.st.press("Next")
        time.sleep(0.2)
        self.assertEqual(page_line(self.st.screen_rows()), " 1 _______ BANANA")

    def test_keypad_arrows_move_the_list_and_its_digits_type_the_weight(self):
        # X names the keypad's keys with Num Lock off (KP_Down) and on (KP_1) apart.
        self.st.wait_until(lambda rows: rows[23].endswith("F10 - Exit"), "the main screen")
        self.st.type_text("B")
        self.st.wait_until(lambda rows: rows[10].strip(" ║") == "BANANA", "BANANA first")
        self.st.press("KP_Down", "KP_Down")
        self.st.wait_until(lambda rows: rows[10].strip(" ║") == "BUTTER", "two rows down")
        self.st.press("KP_Up")
        self.st.wait_until(lambda rows: rows[10].strip(" ║") == "BREAD, WHITE", "one row up")
        self.st.press("Return", "KP_1", "KP_2", "KP_5", "KP_Enter")
        self.st.wait_until(lambda rows: rows[7].strip(" ║") == "Food:", "the entry taken")
        self.st.press("F3")
        rows = self.st.wait_until(lambda rows: page_line(rows) == " 1 _______ BREAD, WHITE",
                                  "page 1")
        self.assertRegex(rows[7], r"Weight _+ +125 g")


if __name__ == "__main__":
    unittest.main()
