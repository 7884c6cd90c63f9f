"""ORBALIX over mosh, which says it is an xterm (its TERM's description offers REP) but repeats
no glyph: the program asks the terminal at the start whether it repeats and draws without REP,
so that every screen shows through mosh as it does in a terminal of its own. mosh-server
listens on a free UDP port of 127.0.0.1; its client runs in tmux."""

import os
import re
import signal
import socket
import subprocess
import tempfile
import unittest

from food_table_fixture import write_food_table
from tmux_harness import TmuxTerminal, orbalix_binary, process_running, wait_for_exit

# Keys, and what the screen shows once they are taken: a food found by typing and by walking
# the list (a scrolled band of rows), its weight, its analysis page.
STEPS = [([], lambda s: s.text_at(18, 11, 6) == "APPLE "),
         (["B", "Down", "Down", "Down", "Up"], lambda s: s.text_at(18, 11, 6) == "BUTTER"),
         (["Enter", "1", "2", "0", "Enter", "F3"], lambda s: s.contains(" 120 g"))]


def free_udp_port():
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def end_process(pid):
    if process_running(pid):
        os.kill(pid, signal.SIGTERM)
        if not wait_for_exit(pid, timeout=5.0):
            os.kill(pid, signal.SIGKILL)


class OrbalixOverMosh(unittest.TestCase):
    def setUp(self):
        self.folder = self.enterContext(tempfile.TemporaryDirectory(prefix="orbalix-mosh-"))
        write_food_table(self.folder)

    def start_over_mosh(self):
        """The program under mosh-server (which starts it in the home folder: the table is
        named), seen through mosh-client in tmux."""
        env = dict(os.environ, LANG="C.UTF-8", LC_ALL="C.UTF-8")
        env.pop("TMUX", None)
        env.pop("STY", None)
        started = subprocess.run(
            ["mosh-server", "new", "-i", "127.0.0.1", "-p", str(free_udp_port()),
             "-l", "LANG=C.UTF-8", "--", orbalix_binary(), os.path.join(self.folder, "nutr.dat")],
            cwd=self.folder, env=env, capture_output=True, text=True, timeout=10, check=True)
        server = re.search(r"pid = (\d+)", started.stderr)
        if server:
            self.addCleanup(end_process, int(server.group(1)))
        connect = re.search(r"MOSH CONNECT (\d+) (\S+)", started.stdout)
        self.assertIsNotNone(connect, started.stdout + started.stderr)
        client = self.enterContext(TmuxTerminal())
        client.start(f"MOSH_KEY={connect.group(2)} exec mosh-client 127.0.0.1 {connect.group(1)}",
                     self.folder)
        return client

    def test_every_screen_shows_as_in_a_terminal_of_its_own(self):
        mosh = self.start_over_mosh()
        plain = self.enterContext(TmuxTerminal())
        plain.start(f"TERM=xterm-256color exec {orbalix_binary()}", self.folder)
        for keys, shown in STEPS:
            for key in keys:
                plain.send_keys(key)
                mosh.send_keys(key)
            expected = plain.wait_until(shown, f"after {keys}").text()
            mosh.wait_until(lambda s: s.text() == expected,
                            f"after {keys} the screen of a terminal of its own:\n{expected}\n")
        mosh.send_keys("Escape")
        mosh.wait_for_text("T O T A L")
        mosh.send_keys("x")
        mosh.wait_for_text(" F10 - Exit ")
        mosh.send_keys("F10")
        mosh.wait_for_text("Sure (Y/N) ?")
        mosh.send_keys("y")
        mosh.wait_until(lambda s: mosh.pane_dead(), "mosh-client to end")

if __name__ == "__main__":
    unittest.main()
