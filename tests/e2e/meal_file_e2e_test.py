"""A meal kept in a file with --meal or ORBALIX_MEAL, in a real terminal: it outlives SIGKILL
and a hang-up, follows every change, is refused to a second program, survives a full disk,
and no file is written without it."""

import os
import shlex
import signal
import subprocess
import unittest
from pathlib import Path

from meal_session import MealTestCase
from tmux_harness import PROMPT, TmuxTerminal, child_named, orbalix_binary, wait_for_exit

HEADING = "# ORBALIX meal, made with the food table nutr.dat\n"
MEAL = [("BROWNIE", 60), ("CHICKEN BREAST, ROASTED", 150), ("MILK, WHOLE, 3.25% FAT", 250)]
NOT_SAVED = " Meal Not Saved - (R)etry/Other Key Goes On "


def meal_text(entries, comments=""):
    return HEADING + comments + "".join(f"{grams:5d}  {name}\n" for name, grams in entries)


def food_line(shown):
    return shown.text_at(13, 7, 68).rstrip()


class MealFile(MealTestCase):
    def new_terminal(self, within=""):
        """Closes the terminal (whatever state a killed program left it in) and opens another
        on the same folder."""
        self.term.close()
        self.term = TmuxTerminal(self.columns, self.rows)
        self.addCleanup(self.term.close)
        self.term.start_shell(cwd=self.folder, within=within)

    def meal_file(self, name="today.meal"):
        return Path(self.folder) / name

    def add_meal(self, entries, file):
        for name, grams in entries:
            self.add_entry(name, name, grams)
            self.assertEqual(file.read_text(), meal_text(entries[:entries.index((name, grams)) + 1]))

    def wait_for_not_saved(self):
        """Waits for the prompt of a meal not saved, in its box on row 22."""
        return self.term.wait_until(lambda s: s.text_at(18, 22, 44) == NOT_SAVED, "the meal not saved")

    def assert_pages_show(self, entries):
        """F3 pages through the entries (names and weights), then leaves the analysis."""
        self.term.send_keys("F3")
        for position, (name, grams) in enumerate(entries, 1):
            shown = self.term.wait_until(lambda s, p=position, n=name: food_line(s) == f" {p} _______ {n}",
                                         f"the page of entry {position}")
            self.assertEqual(shown.text_at(43, 8, 12), f"     {grams:5d} g")
            self.term.send_keys("PgDn")

    def remove_one_then_empty(self, file, entries, comments=""):
        """On the analysis pages, left past the last one: Del answered N, then Y, on the page
        before the last, then F8 on the main screen; the file follows each change and nothing
        else."""
        n = len(entries)
        before = file.read_text()
        self.term.send_keys("PgUp")  # PgDn past the last page stayed there
        self.term.wait_until(lambda s: food_line(s) == f" {n - 1} _______ {entries[n - 2][0]}",
                             "the page before the last")
        self.term.send_keys("DC")
        self.term.wait_for_text("DELETE : Sure (Y/N) ?")
        self.term.send_keys("n")  # answered N: nothing written
        self.term.wait_until(lambda s: "Sure (Y/N)" not in s.text(), "the question gone")
        self.assertEqual(file.read_text(), before)
        self.term.send_keys("DC")
        self.term.wait_for_text("DELETE : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.term.wait_until(lambda s: food_line(s) == f" {n - 1} _______ {entries[n - 1][0]}",
                             "the next entry in its place")
        self.assertEqual(file.read_text(), meal_text(entries[:n - 2] + entries[n - 1:], comments))
        self.term.send_keys("Escape")
        self.term.wait_for_text("Press Any Key To Continue")
        self.term.send_keys("x")
        self.wait_for_fresh_selector()
        self.term.send_keys("F8")
        self.term.wait_for_text("CLEAR  : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_fresh_selector()
        self.assertEqual(file.read_text(), meal_text([], comments))  # the file stays, empty of entries

    def test_the_meal_outlives_sigkill_and_the_file_follows_each_change(self):
        file = self.meal_file()
        pid = self.start_on_bundled_table(args=("--meal", file.name))
        self.wait_for_fresh_selector()
        self.assertFalse(file.exists())  # made at the first change, not before
        self.add_meal(MEAL, file)
        os.kill(pid, signal.SIGKILL)
        self.assertTrue(wait_for_exit(pid))

        # A comment of the user's own stays at the top through every rewrite.
        file.write_text("# Sunday\n" + file.read_text())
        self.new_terminal()
        self.start_on_bundled_table(args=("--meal", file.name))
        self.wait_for_fresh_selector()
        self.assert_pages_show(MEAL)
        self.remove_one_then_empty(file, MEAL, "# Sunday\n")
        self.leave_with_f10()
        self.assert_terminal_given_back()
        self.assertEqual(sorted(os.listdir(self.folder)), ["nutr.dat", "today.meal"])

    def test_the_meal_outlives_a_hang_up_and_a_second_program_is_refused(self):
        file = self.meal_file()
        pid = self.start_on_bundled_table(env=f"ORBALIX_MEAL={file.name}")
        self.wait_for_fresh_selector()
        self.add_meal(MEAL[:2], file)
        second = subprocess.run([orbalix_binary(), "--meal", file.name], cwd=self.folder,
                                stdin=subprocess.DEVNULL, capture_output=True, text=True, check=False)
        self.assertEqual((second.returncode, second.stdout, second.stderr),
                         (1, "", "orbalix: today.meal: locked by another program\n"))
        self.term.type_text("BROWNIE")  # typed but not taken: lost with the terminal
        self.term.kill_pane()
        self.assertTrue(wait_for_exit(pid, timeout=5))
        self.assertEqual(file.read_text(), meal_text(MEAL[:2]))
        self.assertEqual(sorted(os.listdir(self.folder)), ["nutr.dat", "today.meal"])  # no lock file left

        self.new_terminal()
        self.start_on_bundled_table(args=("--meal", file.name))
        self.wait_for_fresh_selector()
        self.assert_pages_show(MEAL[:2])
        self.remove_one_then_empty(file, MEAL[:2])
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_without_a_meal_file_nothing_is_written(self):
        self.start_on_bundled_table()
        self.wait_for_fresh_selector()
        self.add_entry("BROWNIE", "BROWNIE", 60)
        self.term.send_keys("F8")
        self.term.wait_for_text("CLEAR  : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_fresh_selector()
        self.leave_with_f10()
        self.assert_terminal_given_back()
        self.assertEqual(os.listdir(self.folder), ["nutr.dat"])

    def test_a_full_disk_asks_and_keeps_what_was_saved(self):
        # A small tmpfs of the test's own, in a mount namespace of the shell that starts the
        # program; the test reaches it through the program's /proc root.
        os.mkdir(Path(self.folder) / "small")
        mount = "mount -t tmpfs -o size=64k tmpfs small && exec \"$@\""
        within = f"unshare {'-m' if os.geteuid() == 0 else '-rm'} sh -c {shlex.quote(mount)} -"
        if subprocess.run(f"{within} true", shell=True, cwd=self.folder, capture_output=True).returncode != 0:
            self.skipTest("no tmpfs can be mounted here")
        self.new_terminal(within)
        pid = self.start_on_bundled_table(args=("--meal", "small/today.meal"))
        small = Path(f"/proc/{pid}/root") / Path(self.folder).relative_to("/") / "small"
        file, filler = small / "today.meal", small / "filler"
        self.wait_for_fresh_selector()
        self.add_entry("BROWNIE", "BROWNIE", 60)

        def fill():
            with open(filler, "wb", buffering=0) as out:
                with self.assertRaises(OSError):
                    while True:
                        out.write(b"x" * 4096)

        fill()
        def take(typed, grams):  # an entry whose keep fails: the prompt, not the selector, follows
            for text in (typed, str(grams)):
                self.term.type_text(text)
                self.term.send_keys("Enter")
            self.wait_for_not_saved()

        for _ in range(2):  # the prompt comes back while the disk stays full
            take("MILK", 250)
            self.assertEqual(file.read_text(), meal_text([("BROWNIE", 60)]))
            self.term.send_keys("x")  # goes on unsaved
            self.wait_for_fresh_selector()
        self.term.send_keys("F8")
        self.term.wait_for_text("CLEAR  : Sure (Y/N) ?")
        self.term.send_keys("y")
        self.wait_for_not_saved()
        self.term.send_keys("r")  # R retries: still full
        self.wait_for_not_saved()
        filler.unlink()
        self.term.send_keys("r")
        self.wait_for_fresh_selector()
        self.assertEqual(file.read_text(), meal_text([]))

        self.add_entry("BROWNIE", "BROWNIE", 30)
        fill()
        take("CHICKEN BREAST, ROASTED", 150)
        self.term.send_keys("x")
        self.wait_for_fresh_selector()
        self.assertEqual(file.read_text(), meal_text([("BROWNIE", 30)]))
        self.leave_with_f10()
        shown = self.term.wait_until(lambda s: s.contains(PROMPT) and "not saved" in s.text(), "the words")
        self.assertIn("orbalix: the meal was not saved: cannot write small/today.meal: No space left on device",
                      "".join(shown.text().splitlines()))  # as one line, however the terminal wraps it


if __name__ == "__main__":
    unittest.main()
