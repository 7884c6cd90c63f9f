"""The program's first screens as a user sees them in a real terminal."""

import unittest

from orbalix_e2e import OrbalixTestCase, assert_cells_look
from tmux_harness import TmuxTerminal


class TitleAndFailureScreen(OrbalixTestCase):
    def test_missing_food_table_waits_for_one_key_then_ends(self):
        self.start_orbalix(food_table=False)
        shown = self.term.wait_for_text("Press Any Key")
        self.assertEqual(shown.text_at(5, 24, 40), " Error Opening NUTR.DAT - Press Any Key ")
        self.assertEqual(shown.text_at(23, 4, 34), "║            ORBALIX             ║")
        assert_cells_look(self, shown, {
            (8, 24): 0x70, (45, 24): 0x77,  # the message is black on grey, the fill stays
            (23, 3): 0x4E, (29, 20): 0x9F,  # the title box, the blinking loading note
            (57, 4): 0x0F, (28, 22): 0x0F,  # the shadows
        })
        self.assertFalse(shown.cursor_visible)
        self.term.send_keys("F7")  # a function key ends it like any other
        self.assert_terminal_given_back()


# The rows of the frame that the food selector leaves alone.
MAIN_FRAME_ROWS = {
    2: "                        ┌────────────────────────────┐",
    3: "                        │          ORBALIX           │",
    4: "                        └────────────────────────────┘",
    7: "         ╔═══════════════════════════════════════════════════════════╗",
    19: "         ╚═══════════════════════════════════════════════════════════╝",
    24: "    F1 - Help      F3 - Display     F5 - Print     F8 - Clear     F10 - Exit",
}
# (column, row): attribute, the cells that tell the frame's colours apart.
MAIN_KEY_CELLS = {(1, 1): 0x7F, (25, 2): 0x4E, (36, 3): 0x4E, (10, 7): 0x1F, (70, 12): 0x1F,
                  (71, 8): 0x0F, (71, 20): 0x0F, (14, 20): 0x0F, (13, 20): 0x7F,
                  (6, 24): 0x4E, (16, 24): 0x7F, (75, 24): 0x4E, (80, 25): 0x7F}


def check_main_frame(test, shown):
    """The main screen's frame: its rows of glyphs and the colours of its key cells."""
    for row, text in MAIN_FRAME_ROWS.items():
        test.assertEqual(shown.row(row)[:80].rstrip(), text, f"row {row}")
    for row in range(8, 19):  # the entry box's sides; the selector fills what is between
        test.assertEqual(shown.text_at(10, row, 1) + shown.text_at(70, row, 1), "║║", f"row {row}")
    assert_cells_look(test, shown, MAIN_KEY_CELLS)


class MainScreen(OrbalixTestCase):
    def check_frame_and_leave(self, env):
        self.start_orbalix(env=env)
        check_main_frame(self, self.wait_for_main_screen())
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_frame_in_256_colours(self):
        self.check_frame_and_leave("")  # tmux-256color

    def test_frame_in_exact_colours(self):
        self.check_frame_and_leave("COLORTERM=truecolor")

    def test_larger_terminal_shows_the_screen_at_the_top_left(self):
        self.term.resize(100, 30)
        self.start_orbalix()
        shown = self.wait_for_main_screen()
        check_main_frame(self, shown)
        for row in range(1, 31):
            self.assertEqual(shown.row(row)[80:].strip(), "", f"row {row}")
            self.assertIsNone(shown.cell(90, row).bg, f"row {row}")
        for row in range(26, 31):
            self.assertEqual(shown.row(row).strip(), "", f"row {row}")


class SmallTerminal(OrbalixTestCase):
    NOTICE = "ORBALIX needs a terminal of at least 80 x 25; this one is 60 x 20."

    def test_notice_until_the_terminal_is_large_enough_and_keys_are_dropped_meanwhile(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        self.term.resize(60, 20)
        shown = self.term.wait_for_text("ORBALIX needs a terminal")
        self.assertEqual(" ".join(shown.row(r).strip() for r in (1, 2)).strip(), self.NOTICE)
        self.term.send_keys("F10")  # typed while nothing can be seen: dropped
        self.term.resize(80, 25)
        check_main_frame(self, self.wait_for_main_screen())
        # Had F10 been taken, the exit question would hold the keyboard and B would not show.
        self.term.type_text("B")
        shown = self.term.wait_for_text("Food: B")
        self.assertFalse(shown.contains("Sure (Y/N) ?"), "F10 typed while too small was taken")
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_starting_in_a_small_terminal_shows_the_notice(self):
        self.term.resize(70, 24)
        self.start_orbalix()
        shown = self.term.wait_for_text("this one is 70 x 24.")
        self.assertFalse(shown.contains("F10 - Exit"))
        self.term.resize(80, 25)
        check_main_frame(self, self.wait_for_main_screen())


if __name__ == "__main__":
    unittest.main()
