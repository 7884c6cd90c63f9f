"""ORBALIX in xterm, a terminal emulator that draws real pixels, on a private virtual X server:
keys pressed as on a keyboard, the PC colours checked in screenshots, no colour past column
80 in a wider window, and the terminal's state once F10 has ended the program."""

import tempfile
import unittest

from food_table_fixture import write_food_table
from orbalix_e2e import looks, pc_colour
from tmux_harness import orbalix_binary
from x_display import VirtualDisplay
from xterm_harness import CURSOR_COLOUR, DEFAULT_BG, DEFAULT_FG, XtermWindow

# The levels of xterm's 6 x 6 x 6 colour cube, and its grey ramp from colour 232 on.
CUBE_LEVELS = [0, 95, 135, 175, 215, 255]
GREY_RAMP, GREY_START, GREY_STEP = 232, 8, 10


def palette_name(rgb):
    """The name of xterm's 256-colour palette entry of this colour ("colourN"), if any."""
    red, green, blue = rgb
    if red == green == blue and (red - GREY_START) % GREY_STEP == 0 and red < 240:
        return f"colour{GREY_RAMP + (red - GREY_START) // GREY_STEP}"
    if all(level in CUBE_LEVELS for level in rgb):
        return "colour%d" % (16 + 36 * CUBE_LEVELS.index(red) + 6 * CUBE_LEVELS.index(green) +
                             CUBE_LEVELS.index(blue))
    return None


def pc_colour_of(rgb, exact):
    """The PC colour a pixel shows, with the exact VGA colours or with the 256-colour palette;
    its "#rrggbb" when it is none of them."""
    shown = "#%02x%02x%02x" % rgb
    try:
        return pc_colour(shown if exact else palette_name(rgb) or shown)
    except ValueError:
        return shown


def looks_of_pixels(cell, exact):
    """What a cell shows, in the terms of looks(): a cell of one colour is a blank."""
    background = f"on {pc_colour_of(cell.background, exact)}"
    if cell.foreground is None:
        return background
    return f"{pc_colour_of(cell.foreground, exact)} {background}"


# (column, row): attribute of cells that tell each screen's colours apart. No blinking glyph
# among them: it may be caught while it is hidden.
MAIN_SCREEN = {(1, 1): 0x7F, (25, 2): 0x4E, (36, 3): 0x4E, (10, 7): 0x1F, (70, 12): 0x1F,
               (71, 8): 0x0F, (14, 20): 0x0F, (13, 20): 0x7F, (6, 24): 0x4E, (16, 24): 0x7F,
               (75, 24): 0x4E, (80, 25): 0x7F}
ANALYSIS_PAGE = {(1, 1): 0xF1, (25, 2): 0x4E, (1, 6): 0x1F, (8, 8): 0x4E, (8, 9): 0x4E,
                 (16, 9): 0x1F, (50, 9): 0x1F, (80, 10): 0x1F, (18, 24): 0x4E, (80, 24): 0x7F}
TOTALS_PAGE = {(7, 7): 0x4E, (18, 7): 0x1F, (8, 8): 0x1F, (28, 24): 0x4E, (50, 12): 0x1F,
               (80, 12): 0x1F}


class OrbalixInXterm(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.display = VirtualDisplay()
        cls.addClassCleanup(cls.display.close)

    def start(self, columns, rows, env):
        self.exact = env.get("COLORTERM") == "truecolor"
        folder = tempfile.TemporaryDirectory(prefix="orbalix-xterm-")
        self.addCleanup(folder.cleanup)
        write_food_table(folder.name)
        self.xterm = XtermWindow(self.display, columns, rows, [orbalix_binary()], folder.name,
                                 env)
        self.addCleanup(self.xterm.close)

    def mismatches(self, shot, cells):
        found = {}
        for (column, row), attribute in cells.items():
            cell = self.xterm.cell(shot, column, row)
            wanted = looks(attribute, " " if cell.foreground is None else "x")
            shown = looks_of_pixels(cell, self.exact)
            if shown != wanted:
                found[(column, row)] = f"{shown}, not {wanted} ({cell})"
        return found

    def wait_for_cells(self, cells, what):
        """Waits until every cell shows its attribute's colours; returns the screenshot."""
        try:
            return self.xterm.wait_until(lambda shot: not self.mismatches(shot, cells), what)
        except AssertionError as failure:
            raise AssertionError(f"{failure}: {self.mismatches(self.xterm.screenshot(), cells)}") \
                from None

    def assert_nothing_past_the_screen(self, shot, page):
        """Right of column 80 and below row 25 the window keeps its own background."""
        columns, rows = self.xterm.columns, self.xterm.rows
        for where, corner in (("right of column 80", (81, 1)), ("below row 25", (1, 26))):
            colours = self.xterm.colours_in_cells(shot, *corner, columns, rows)
            if colours != {DEFAULT_BG}:
                self.fail(f"{page}: colour {where}: {colours - {DEFAULT_BG}}; the window is in "
                          f"{self.xterm.save(shot, page)}")

    def visit_each_screen(self, check=lambda shot, page: None):
        """A meal of one food by keys, its analysis page, the totals and back to the main
        screen, each screen's colours checked and then passed to check."""
        check(self.wait_for_cells(MAIN_SCREEN, "the main screen"), "main-screen")
        self.xterm.type_text("BANANA")
        self.xterm.press("Return")
        self.xterm.type_text("100")
        self.xterm.press("Return", "F3")
        check(self.wait_for_cells(ANALYSIS_PAGE, "the analysis page"), "analysis-page")
        self.xterm.press("Escape")
        check(self.wait_for_cells(TOTALS_PAGE, "the totals page"), "totals-page")
        self.xterm.press("x")
        check(self.wait_for_cells(MAIN_SCREEN, "the main screen again"), "main-screen-again")

    def test_exact_colours_then_f10_gives_the_terminal_back(self):
        self.start(80, 25, {"COLORTERM": "truecolor"})
        self.visit_each_screen()
        self.xterm.press("F10", "y")  # the meal is not empty: the exit is confirmed
        report = self.xterm.wait_for_report()
        self.assertEqual(report["status"], 0)
        self.assertTrue(report["settings_kept"], "the terminal's settings were changed")
        # The cursor shown, autowrap on, the normal screen, and no colour or attribute left.
        self.assertEqual(report["modes"], {"25": 1, "7": 1, "1049": 2})
        self.assertEqual(report["rendition"], "0")
        # On the window: the line written before the program and the one after it, in the
        # window's own colours, and the cursor (which blinks) below them.
        shot = self.xterm.wait_until(
            lambda shot: self.xterm.cell(shot, 1, 3).colours == {CURSOR_COLOUR}, "the cursor")
        self.assertEqual(self.xterm.colours_in_cells(shot, 1, 1, 80, 2), {DEFAULT_FG, DEFAULT_BG})
        self.assertEqual(self.xterm.colours_in_cells(shot, 2, 3, 80, 25), {DEFAULT_BG})
        self.assertEqual(self.xterm.colours_in_cells(shot, 1, 4, 1, 25), {DEFAULT_BG})

    def test_wider_window_shows_no_colour_past_column_80(self):
        # In 256 colours by the terminal's own description, with background colour erase: an
        # erase to the end of a row would paint the row's colour to the window's edge.
        self.start(100, 30, {})
        self.visit_each_screen(self.assert_nothing_past_the_screen)
        self.xterm.press("F10", "y")
        self.assertEqual(self.xterm.wait_for_report()["status"], 0)


if __name__ == "__main__":
    unittest.main()
