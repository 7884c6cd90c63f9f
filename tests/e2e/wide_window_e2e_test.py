"""In a terminal wider and taller than 80 x 25 every screen stays in the top left 80 x 25:
no colour reaches past column 80 or below row 25."""

import unittest

from orbalix_e2e import OrbalixTestCase
from tmux_harness import TmuxTerminal

COLUMNS, ROWS = 100, 30


class WideWindow(OrbalixTestCase):
    """The program's tmux window seen through a second tmux attached to it. tmux's own
    screen capture leaves out the colour of erased cells, so it cannot show an erase that
    went too far; the attached client draws every cell the user sees, in its colour, on a
    terminal without background colour erase, and that one is captured."""

    columns, rows = COLUMNS, ROWS

    def setUp(self):
        super().setUp()
        self.view = TmuxTerminal(COLUMNS, ROWS)
        self.addCleanup(self.view.close)
        self.view.start(f"exec tmux -S {self.term.socket} -f /dev/null attach")

    def assert_nothing_past_the_screen(self, text, page):
        shown = self.view.wait_for_text(text)
        for row in range(1, ROWS + 1):
            outside = shown.cells[row - 1][80:] if row <= 25 else shown.cells[row - 1]
            self.assertEqual([(c.glyph, c.bg) for c in outside if (c.glyph, c.bg) != (" ", None)],
                             [], f"{page}, row {row}:\n{shown.text()}")
        for row in (1, 10, 25):  # the screen's own colours do reach column 80
            self.assertIsNotNone(shown.cell(80, row).bg, f"{page}, row {row}")

    def test_main_screen_analysis_and_totals(self):
        # tmux's own description declares no background colour erase; xterm's does, and
        # with it an erase to the end of a row would colour the row to the window's edge.
        self.start_orbalix(env="TERM=xterm-256color")
        self.assert_nothing_past_the_screen(" F10 - Exit ", "main screen")
        self.term.type_text("BANANA")
        self.term.send_keys("Enter")
        self.term.type_text("100")
        self.term.send_keys("Enter", "F3")
        self.assert_nothing_past_the_screen("PgUp/PgDn - Scroll", "analysis page")
        self.term.send_keys("Escape")
        self.assert_nothing_past_the_screen("T O T A L", "totals page")
        self.term.send_keys("x")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
