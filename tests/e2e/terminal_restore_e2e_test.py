"""The terminal comes back as it was on every way the program ends, and the program ends
when its terminal goes away."""

import os
import pty
import signal
import subprocess
import tempfile
import termios
import unittest

from food_table_fixture import write_food_table
from orbalix_e2e import OrbalixTestCase
from tmux_harness import TmuxTerminal, orbalix_binary, wait_for_exit


class GivesTheTerminalBack(OrbalixTestCase):
    def test_after_f10(self):
        self.start_orbalix()
        self.wait_for_main_screen()
        self.assertEqual(self.term.keypad_transmit(), (True, True), "keypad-transmit mode")
        self.leave_with_f10()
        self.assert_terminal_given_back()

    def test_stopped_and_brought_back(self):
        """A stop gives the terminal back; fg takes it again, keypad-transmit mode with it."""
        pid = self.start_orbalix()
        self.wait_for_main_screen()
        os.kill(pid, signal.SIGTSTP)
        self.assert_terminal_given_back()
        self.term.run("fg")
        self.wait_for_main_screen()
        self.term.wait_until(lambda s: self.term.alternate_screen(), "the full screen again")
        self.assertEqual(self.term.keypad_transmit(), (True, True), "keypad-transmit mode")
        self.leave_with_f10()
        self.assertTrue(wait_for_exit(pid))
        self.assert_terminal_given_back()

    def test_after_a_signal(self):
        """Every signal that ends a program by default; it ends with that signal's status."""
        for name in ("SIGTERM", "SIGHUP", "SIGQUIT", "SIGINT", "SIGSEGV", "SIGABRT", "SIGUSR1",
                     "SIGALRM", "SIGXCPU", "SIGRTMIN"):
            with self.subTest(signal=name):
                pid = self.start_orbalix()
                self.wait_for_main_screen()
                number = getattr(signal, name)
                os.kill(pid, number)
                self.assertTrue(wait_for_exit(pid), f"still running after {name}")
                self.assert_terminal_given_back()
                self.term.run("echo ended=$?")
                self.term.wait_for_text(f"ended={128 + number}")
                self.term.run("clear")

    def test_keys_that_would_signal_or_stop_the_output_are_keys(self):
        pid = self.start_orbalix()
        self.wait_for_main_screen()
        self.term.send_keys("C-c", "C-z", "C-\\", "C-s")
        self.term.send_keys("C-q")
        self.leave_with_f10()  # still running, and the output still flows
        self.assertTrue(wait_for_exit(pid))
        self.assert_terminal_given_back()


class EndsWhenTheTerminalGoesAway(unittest.TestCase):
    def test_closed_window_ends_the_program_within_a_second(self):
        # The second start ignores SIGHUP, as nohup does: then the end of input ends it.
        for command in ("exec {binary}", "trap '' HUP; exec {binary}"):
            with self.subTest(command=command), TmuxTerminal() as term:
                folder = self.enterContext(tempfile.TemporaryDirectory())
                write_food_table(folder)
                term.start(command.format(binary=orbalix_binary()), cwd=folder)
                term.wait_for_text(" F10 - Exit ")
                pid = term.pane_pid()
                term.kill_pane()
                self.assertTrue(wait_for_exit(pid, timeout=1.0), "still running")


class RefusesToRunWithoutATerminal(unittest.TestCase):
    def run_orbalix(self, stdin, stdout):
        return subprocess.run([orbalix_binary()], stdin=stdin, stdout=stdout,
                              stderr=subprocess.PIPE, timeout=10, check=False)

    def test_exit_status_1_and_one_line_on_standard_error(self):
        leader, follower = pty.openpty()
        self.addCleanup(os.close, leader)
        self.addCleanup(os.close, follower)
        before = termios.tcgetattr(follower)
        for case, stdin, stdout in (("stdin from /dev/null", subprocess.DEVNULL, follower),
                                    ("stdout to a pipe", follower, subprocess.PIPE)):
            with self.subTest(case):
                done = self.run_orbalix(stdin, stdout)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.count(b"\n"), 1, done.stderr)
                self.assertTrue(done.stderr.startswith(b"orbalix: "), done.stderr)
                self.assertFalse(done.stdout, "wrote to standard output")
                self.assertEqual(termios.tcgetattr(follower), before)
        os.set_blocking(leader, False)
        with self.assertRaises(BlockingIOError):  # nothing at all reached the terminal
            os.read(leader, 100)


if __name__ == "__main__":
    unittest.main()
