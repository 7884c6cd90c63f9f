"""ORBALIX inside GNU screen, itself inside a terminal that sets COLORTERM=truecolor (as VTE
terminals and konsole do): screen passes the variable on but misreads 24-bit colours, so the
program keeps to what screen's own description says, and the highlighted row and the shadows
keep their colours. Read back from the tmux around screen."""

import os
import shlex
import unittest
from pathlib import Path

from food_table_fixture import write_food_table
from orbalix_e2e import OrbalixTestCase, assert_cells_look
from tmux_harness import orbalix_binary

# The highlighted row of the food list (yellow on red), and the shadows (white on black).
HIGHLIGHT_AND_SHADOWS = {(17, 11): 0x4E, (20, 11): 0x4E, (65, 11): 0x4E,
                         (71, 8): 0x0F, (71, 20): 0x0F, (14, 20): 0x0F}


class OrbalixInScreen(OrbalixTestCase):
    def test_highlight_and_shadows_keep_their_colours_under_colorterm(self):
        sockets = Path(self.folder, "screen-sockets")
        sockets.mkdir(mode=0o700)
        settings = Path(self.folder, "screenrc")
        settings.write_text("startup_message off\nterm screen-256color\n")
        write_food_table(self.folder)
        self.term.run(f"COLORTERM=truecolor SCREENDIR={shlex.quote(str(sockets))} "
                      f"screen -c {shlex.quote(str(settings))} {shlex.quote(orbalix_binary())}")
        shown = self.wait_for_main_screen()
        self.assertEqual(shown.text_at(18, 11, 6), "APPLE ")
        assert_cells_look(self, shown, HIGHLIGHT_AND_SHADOWS)
        self.term.send_keys("F10")
        ended = lambda: not os.listdir(sockets)
        self.term.wait_until(lambda s: s.contains("Sure (Y/N) ?") or ended(), "the exit")
        if not ended():
            self.term.send_keys("y")
        self.term.wait_until(lambda s: ended(), "screen to end")


if __name__ == "__main__":
    unittest.main()
