"""Print commands leave nothing behind, whatever ends the print or the program (Abort, a
hang-up, SIGTERM, the terminal closed), and a command that cannot start is a printer that
cannot be opened."""

import os
import random
import shlex
import signal
import time
import unittest

from orbalix_e2e import OrbalixTestCase
from tmux_harness import process_running, wait_for_exit

PROMPT = "Printer Error - (R)etry/(A)bort"
CANNOT_OPEN = "Cann't Open LPT1  - Press Any Key"
STALL_WAIT = 10


def processes_running(argv):
    """The live processes whose command line is exactly argv."""
    wanted = "\0".join(argv) + "\0"
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline") as cmdline:
                if cmdline.read() == wanted and process_running(int(entry)):
                    found.append(int(entry))
        except (OSError, ValueError):
            continue
    return found


class PrintCommandGroups(OrbalixTestCase):
    def setUp(self):
        super().setUp()
        # A sleep of its own length, so that the test finds its own and no other.
        self.job = ["sleep", str(random.randrange(100_000, 999_999))]
        self.addCleanup(self.kill_leftovers)

    def kill_leftovers(self):
        for pid in processes_running(self.job):
            os.kill(pid, signal.SIGKILL)

    def assert_job_ended(self):
        deadline = time.monotonic() + 3
        while processes_running(self.job) and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertEqual(processes_running(self.job), [], "the print command's job is left")

    def end_at_the_prompt(self, command, end):
        pid = self.print_one_food_to(command)
        self.term.wait_for_text(PROMPT, timeout=STALL_WAIT)
        self.assertTrue(processes_running(self.job), "the job runs while the prompt shows")
        end(pid)
        self.assertTrue(wait_for_exit(pid, timeout=3), "the program ends")
        self.assert_job_ended()

    def test_hang_up_at_the_prompt_of_a_stalled_command(self):
        self.end_at_the_prompt(f"|{shlex.join(self.job)}", lambda pid: os.kill(pid, signal.SIGHUP))

    def test_terminal_closed_at_the_prompt_of_a_stalled_command(self):
        self.end_at_the_prompt(f"|{shlex.join(self.job)}", lambda pid: self.term.kill_pane())

    def test_terminal_closed_at_the_prompt_of_a_shell_gone_with_its_job_running(self):
        self.end_at_the_prompt(f"|{shlex.join(self.job)} & exit 0",
                               lambda pid: self.term.kill_pane())

    def test_sigterm_at_the_prompt_of_a_shell_gone_with_its_job_running(self):
        self.end_at_the_prompt(f"|{shlex.join(self.job)} & exit 0",
                               lambda pid: os.kill(pid, signal.SIGTERM))

    def test_abort_ends_the_job_of_a_shell_that_has_gone(self):
        pid = self.print_one_food_to(f"|{shlex.join(self.job)} & exit 0")
        self.term.wait_for_text(PROMPT)
        self.term.send_keys("a")
        self.term.type_text("B")
        self.term.wait_for_text("Food: B")
        self.assert_job_ended()
        self.assertTrue(process_running(pid))

    def test_command_that_cannot_start_cannot_be_opened(self):
        for command in ("|/no/such/cmd", "|"):
            with self.subTest(command=command):
                self.print_one_food_to(command)
                shown = self.term.wait_for_text(CANNOT_OPEN)
                self.assertFalse(shown.contains(PROMPT))
                self.term.send_keys("x")
                self.wait_for_main_screen()
                self.term.wait_until(lambda s: not s.contains(CANNOT_OPEN), "the message gone")
                self.leave_with_f10()
                self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
