"""The bytes the real program sends over a whole session typed at it on a pseudo-terminal of
80 x 25, read as a terminal reads them: in a locale that is not UTF-8, nothing but the
line-drawing characters it chose is written while the line-drawing set is selected, and that
set is left before the end; on the Linux console (no alternate screen, UTF-8 whatever the
locale) boxes are drawn in UTF-8, and the colours are reset before the last clear."""

import fcntl
import os
import pty
import re
import select
import struct
import subprocess
import tempfile
import termios
import time
import unittest

from food_table_fixture import write_food_table
from tmux_harness import orbalix_binary

# The DEC special graphics characters the program draws boxes, shades and symbols with.
LINE_DRAWING = set(b"qxlkmjtuvwnafgyz{}~`")
IDLE_SECONDS = 0.15
SESSION_TIMEOUT = 10.0
# A meal of two foods found by typing and by Down, its pages, the totals, and F10 Y.
SESSION = [b"B", b"\r", b"100", b"\r", b"A", b"\x1b[B", b"\x1b[B", b"\r", b"50", b"\r",
           b"\x1bOR", b"\x1b[6~", b"\x1b[5~", b"\x1b[27u", b"x", b"\x1b[21~", b"y"]
SEQUENCE = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|[()].|.)", re.DOTALL)


def run_session(term, locale):
    """Runs the session with TERM and LANG set as told; returns every byte the program
    wrote to the terminal."""
    folder = tempfile.TemporaryDirectory(prefix="orbalix-bytes-")
    with folder:
        write_food_table(folder.name)
        leader, follower = pty.openpty()
        fcntl.ioctl(follower, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = {"PATH": "/usr/bin:/bin", "HOME": folder.name, "TERM": term, "LANG": locale}
        process = subprocess.Popen([orbalix_binary()], cwd=folder.name, env=env,
                                   stdin=follower, stdout=follower, stderr=subprocess.DEVNULL,
                                   start_new_session=True)
        os.close(follower)
        written = bytearray()
        try:
            read_until_idle(leader, written)
            for key in SESSION:
                os.write(leader, key)
                read_until_idle(leader, written)
            process.wait(timeout=SESSION_TIMEOUT)
            read_until_idle(leader, written)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
            os.close(leader)
    return bytes(written), process.returncode


def read_until_idle(fd, into):
    """Reads what the program writes until it has written nothing for IDLE_SECONDS."""
    deadline = time.monotonic() + SESSION_TIMEOUT
    while time.monotonic() < deadline:
        ready, _, _ = select.select([fd], [], [], IDLE_SECONDS)
        if not ready:
            return
        try:
            chunk = os.read(fd, 65536)
        except OSError:  # the program has ended and closed the terminal
            return
        if not chunk:
            return
        into += chunk


def written_in_line_drawing(stream):
    """The printable bytes written while G0 held the DEC line-drawing set, and whether the
    stream ends with that set still selected."""
    line_drawing, found, at = False, bytearray(), 0
    while at < len(stream):
        if stream[at] == 0x1B:
            match = SEQUENCE.match(stream, at)
            sequence = match.group(0) if match else stream[at:at + 1]
            if sequence == b"\x1b(0":
                line_drawing = True
            elif sequence == b"\x1b(B":
                line_drawing = False
            at += len(sequence)
            continue
        if line_drawing and 0x20 <= stream[at] < 0x7F:
            found.append(stream[at])
        at += 1
    return bytes(found), line_drawing


class SessionBytes(unittest.TestCase):
    def test_only_line_drawing_characters_in_the_line_drawing_set(self):
        stream, status = run_session("xterm-256color", "C")
        self.assertEqual(status, 0)
        drawn, still_selected = written_in_line_drawing(stream)
        self.assertIn(b"\x1b(0", stream)
        self.assertIn(b"T O T A L", stream)  # the session went through to the totals
        self.assertEqual(set(drawn) - LINE_DRAWING, set(),
                         f"written in the line-drawing set: {bytes(set(drawn) - LINE_DRAWING)}")
        self.assertFalse(still_selected, "the session ended in the line-drawing set")

    def test_linux_console_boxes_in_utf8_and_colours_reset_before_the_last_clear(self):
        stream, status = run_session("linux", "C")
        self.assertEqual(status, 0)
        self.assertNotIn(b"\x1b(0", stream)
        self.assertIn("╔═".encode(), stream)
        # The last clear comes after the last frame, nothing is coloured or written after it,
        # and the last colours sent before it are the reset.
        last_clear = stream.rindex(b"\x1b[2J")
        after = SEQUENCE.sub(b"", stream[last_clear:])
        self.assertEqual(after.strip(b"\r\n"), b"", stream[last_clear:])
        self.assertNotRegex(stream[last_clear:], rb"\x1b\[[0-9;]*m")
        colours = list(re.finditer(rb"\x1b\[[0-9;]*m", stream[:last_clear]))
        self.assertEqual(colours[-1].group(0), b"\x1b[0m", stream[colours[-1].start():last_clear])


if __name__ == "__main__":
    unittest.main()
