"""Keys typed ahead of the program: a paste of refused characters, or of Enters on a full
meal, does not hold up the keys typed after it."""

import os
import tempfile
import unittest

from orbalix_e2e import OrbalixTestCase

# Characters no name of the fixture table begins with: each one is refused.
REFUSED = "QJKX~#"
PASTED = 10_000
# Far longer than the run takes; the pasted keys' tones alone used to take over 200 s.
F10_TIMEOUT = 60
MEAL_CAPACITY = 50
# Enters on a full meal: each one's error cue used to hold the program 120 ms, 240 s in all.
ENTERS = 2_000


class PasteOfRefusedCharacters(OrbalixTestCase):
    def paste(self, text):
        with tempfile.NamedTemporaryFile("w", encoding="ascii", delete=False) as paste:
            paste.write(text)
        self.addCleanup(os.unlink, paste.name)
        self.term.tmux("load-buffer", paste.name)
        self.term.tmux("paste-buffer", "-d")

    def test_f10_typed_after_the_paste_is_acted_on(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        self.paste((REFUSED * PASTED)[:PASTED])
        self.term.send_keys("F10")
        self.term.wait_for_text("EXIT   : Sure (Y/N) ?", timeout=F10_TIMEOUT)
        self.term.send_keys("n")
        # Every pasted character was refused: the Food field is empty, the list at food 1.
        shown = self.term.wait_until(lambda s: not s.contains("Sure (Y/N)"), "the box to close")
        self.assertEqual(shown.text_at(12, 8, 53).rstrip(), "Food:", shown.text())
        self.assertEqual(shown.text_at(18, 11, 5), "APPLE", shown.text())
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_f10_typed_after_enters_on_a_full_meal_is_acted_on(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        self.paste("a\r1\r" * MEAL_CAPACITY)
        self.paste("\r" * ENTERS)
        self.term.send_keys("F10")
        self.term.wait_for_text("EXIT   : Sure (Y/N) ?", timeout=F10_TIMEOUT)
        self.term.send_keys("n")
        # The meal is full: its analysis pages end on entry 50.
        self.term.wait_until(lambda s: not s.contains("Sure (Y/N)"), "the box to close")
        self.term.send_keys("F3", *["PageDown"] * (MEAL_CAPACITY - 1))
        self.term.wait_for_text(f" {MEAL_CAPACITY} _______ ")
        self.term.send_keys("Escape")  # the pages end on the totals
        self.term.wait_for_text("Press Any Key To Continue")
        self.term.send_keys("Escape")
        self.wait_for_main_screen()
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
