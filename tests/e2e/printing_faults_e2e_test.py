"""Printing to destinations that fail: the prompt every time, Abort always gives the program
back, and no process is left behind by a |command destination."""

import os
import shlex
import unittest

from orbalix_e2e import OrbalixTestCase
from tmux_harness import process_running

PROMPT = "Printer Error - (R)etry/(A)bort"
CANNOT_OPEN = "Cann't Open LPT1  - Press Any Key"
STALL_WAIT = 10
STOP_WAIT = 20


def children(pid):
    """The processes whose parent is pid, zombies included."""
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        if int(fields[1]) == pid:
            found.append((int(entry), fields[0]))
    return found


class PrintingUnderFaults(OrbalixTestCase):
    def assert_working_and_alone(self, pid):
        """The main screen takes keys again, and the program has no child left. B is typed
        at once: whatever still holds the keyboard takes its own keys first."""
        self.term.type_text("B")
        self.term.wait_for_text("Food: B", timeout=STOP_WAIT)
        self.assertEqual(children(pid), [])
        self.assertTrue(process_running(pid))

    def abort_after_retries(self, pid, retries, wait):
        self.term.wait_for_text(PROMPT, timeout=wait)
        for _ in range(retries):
            self.term.send_keys("r")
            self.term.wait_for_text(PROMPT, timeout=wait)
        self.term.send_keys("a")
        self.assert_working_and_alone(pid)

    def test_destination_that_vanishes_mid_report(self):
        out = os.path.join(self.folder, "first.prn")
        pid = self.print_one_food_to(f"|head -c 100 > {shlex.quote(out)}")
        self.abort_after_retries(pid, retries=3, wait=5)
        with open(out, "rb") as printed:
            self.assertEqual(len(printed.read()), 100)

    def test_full_disk(self):
        pid = self.print_one_food_to("/dev/full")
        self.abort_after_retries(pid, retries=3, wait=5)

    def test_stalled_command(self):
        pid = self.print_one_food_to("|sleep 600")
        self.abort_after_retries(pid, retries=0, wait=STALL_WAIT)

    def test_fifo_whose_reader_never_reads(self):
        fifo = os.path.join(self.folder, "lpt.fifo")
        os.mkfifo(fifo)
        reader = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        self.addCleanup(os.close, reader)
        pid = self.print_one_food_to(fifo)
        self.abort_after_retries(pid, retries=0, wait=STALL_WAIT)

    def test_fifo_nobody_reads_cannot_be_opened(self):
        fifo = os.path.join(self.folder, "lpt.fifo")
        os.mkfifo(fifo)
        pid = self.print_one_food_to(fifo)
        self.term.wait_for_text(CANNOT_OPEN)
        self.term.send_keys("x")
        self.wait_for_main_screen()
        self.assert_working_and_alone(pid)

    def test_command_that_takes_the_report_leaves_no_process(self):
        out = os.path.join(self.folder, "whole.prn")
        pid = self.print_one_food_to(f"|cat > {shlex.quote(out)}")
        self.assert_working_and_alone(pid)
        with open(out, "rb") as printed:
            self.assertEqual(printed.read().count(b"\f"), 2)  # the entry's page, the totals
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
