"""What the end-to-end tests of ORBALIX share: a fresh folder and terminal per test, the
program started at a shell as a user starts it, and checks of the terminal it leaves."""

import shlex
import tempfile
import unittest

from food_table_fixture import write_food_table
from tmux_harness import PROMPT, TmuxTerminal, child_named, orbalix_binary

# The 16 PC colours as each colour mode of the program writes them, as tmux reports them.
_VGA_RGB = ["#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500",
            "#aaaaaa", "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff",
            "#ffff55", "#ffffff"]
_XTERM_256 = [16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231]
_ANSI = ["black", "blue", "green", "cyan", "red", "magenta", "yellow", "white"]


def pc_colour(name, bold=False):
    """The PC colour index that a terminal colour stands for; None for the default."""
    if name is None:
        return None
    if name.startswith("#"):
        return _VGA_RGB.index(name)
    if name.startswith("colour"):
        return _XTERM_256.index(int(name[len("colour"):]))
    bright = name.startswith("bright")
    index = _ANSI.index(name[len("bright"):] if bright else name)
    return index + 8 if bright or bold else index


def looks(attribute, glyph):
    """What a cell of this attribute and glyph shows: a blank shows its background only, so
    its foreground and blink cannot be seen."""
    background = f"on {attribute >> 4 & 7}"
    if glyph == " ":
        return background
    return f"{attribute & 15} {background}" + (" blinking" if attribute & 0x80 else "")


def looks_of(cell):
    """What a cell shows, in the terms of looks()."""
    background = f"on {pc_colour(cell.bg)}"
    if cell.glyph == " ":
        return background
    return f"{pc_colour(cell.fg, cell.bold)} {background}" + (" blinking" if cell.blink else "")


def assert_cells_look(test, shown, cells):
    """Each (column, row): attribute of cells shows as that attribute would on a PC."""
    for (column, row), attribute in cells.items():
        cell = shown.cell(column, row)
        test.assertEqual(looks_of(cell), looks(attribute, cell.glyph),
                         f"cell ({column}, {row}) should be {attribute:02X}: {cell}")


class OrbalixTestCase(unittest.TestCase):
    """Each test gets an empty folder and an 80 x 25 terminal running a shell there."""

    columns, rows = 80, 25

    def setUp(self):
        folder = tempfile.TemporaryDirectory(prefix="orbalix-e2e-")
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.term = TmuxTerminal(self.columns, self.rows)
        self.addCleanup(self.term.close)
        self.term.start_shell(cwd=self.folder)

    def start_orbalix(self, food_table=True, env="", args=()):
        """Starts the program at the shell (env: assignments put before the command, args
        after it) and returns its process id once its first screen shows."""
        if food_table:
            write_food_table(self.folder)
        command = " ".join(shlex.quote(word) for word in (orbalix_binary(), *args))
        self.term.run(f"{env} {command}".strip())
        pid = child_named(self.term.pane_pid(), "orbalix")
        self.term.wait_until(lambda s: self.term.alternate_screen(), "the full screen")
        return pid

    def print_one_food_to(self, destination):
        """Starts the program with ORBALIX_LPT1=destination and the port's time-outs shortened
        (a stalled destination is given 0.5 s, by default 5 s, and a command 2 s, by default
        10 s, to end once its input is closed), enters 1 g of the first food beginning with A,
        and answers F5's question with Y; the program's process id."""
        pid = self.start_orbalix(env=f"ORBALIX_LPT1={shlex.quote(destination)} "
                                     "ORBALIX_PRINTER_TIMEOUTS=500,2000")
        self.wait_for_main_screen()
        for key in ("A", "Enter", "1", "Enter", "F5"):
            self.term.send_keys(key)
        self.term.wait_for_text("Sure (Y/N) ?")
        self.term.send_keys("y")
        return pid

    def wait_for_main_screen(self):
        return self.term.wait_for_text(" F10 - Exit ")

    def leave_with_f10(self):
        """F10, and Y where the program asks to confirm."""
        self.term.send_keys("F10")
        self.term.wait_until(lambda s: s.contains("Sure (Y/N) ?") or
                             not self.term.alternate_screen(), "the exit")
        if self.term.alternate_screen():
            self.term.send_keys("y")

    def assert_terminal_given_back(self):
        """The shell's prompt is back on the normal screen, the cursor shows, the keys send
        their normal forms again, and the terminal is in the mode the shell left it in."""
        shown = self.term.wait_until(
            lambda s: not self.term.alternate_screen() and s.row(s.cursor[1]).startswith(PROMPT),
            "the shell's prompt")
        self.assertTrue(shown.cursor_visible, shown.text())
        self.assertEqual(self.term.keypad_transmit(), (False, False), "keypad-transmit mode")
        modes = self.term.terminal_modes()
        for mode in ("icanon", "echo", "isig", "ixon", "icrnl", "opost"):
            self.assertIn(mode, modes)
