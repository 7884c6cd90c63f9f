"""Drives a program in xterm on a private virtual X server: keys pressed through the X server
as a keyboard presses them (xdotool), and the window read back as pixels, cell by cell.

    with VirtualDisplay() as display, XtermWindow(display, 80, 25, [program], cwd) as xterm:
        xterm.press("F10")
        xterm.wait_until(lambda shot: xterm.cell(shot, 1, 1).background == (0, 0, 0), "black")

The window has no border or scroll bar, so cell (column, row) is the rectangle of its
character size at ((column - 1) * width, (row - 1) * height). Its own colours are none of the
16 PC colours, so that a cell left in them is told apart from one the program coloured. The
program runs under terminal_state_report.py, which reports the terminal's state afterwards.
"""

import json
import os
import struct
import sys
import time
from pathlib import Path

from x_window import XWindow

DEFAULT_TIMEOUT = 5.0
POLL_INTERVAL = 0.02
# The window's own colours: text, background and text cursor.
DEFAULT_FG, DEFAULT_BG, CURSOR_COLOUR = (0xE0, 0xD0, 0xC0), (0x10, 0x20, 0x30), (0xC0, 0xFF, 0xEE)
# A bitmap rendering of a monospaced face: each pixel is either the text's or the background's
# colour, never a blend of the two.
FONT = "Monospace:antialias=false"
FONT_SIZE = "10"
REPORTER = Path(__file__).with_name("terminal_state_report.py")


def _hex(colour):
    return "#%02x%02x%02x" % colour


class CellPixels:
    """The colours of one cell's pixels: background the commonest, foreground the next."""

    def __init__(self, counts):
        ranked = sorted(counts, key=counts.get, reverse=True)
        self.colours = set(ranked)
        self.background = ranked[0]
        self.foreground = ranked[1] if len(ranked) > 1 else None

    def __repr__(self):
        shown = "" if self.foreground is None else f"{_hex(self.foreground)} on "
        return f"CellPixels({shown}{_hex(self.background)}, {len(self.colours)} colours)"


class XtermWindow(XWindow):
    """An xterm of columns x rows at the top left of display, running command in cwd with env
    added to its environment (through env(1): xterm drops some variables, such as COLORTERM,
    from its own); a context manager that closes the window."""

    def __init__(self, display, columns, rows, command, cwd, env=None):
        self.display, self.columns, self.rows = display, columns, rows
        self.report_path = os.path.join(cwd, "terminal-state.json")
        settings = [f"{name}={value}" for name, value in (env or {}).items()]
        super().__init__(
            display,
            ["xterm", "-geometry", f"{columns}x{rows}+0+0", "-b", "0", "-bw", "0", "+sb",
             "-ut", "-u8", "-fa", FONT, "-fs", FONT_SIZE, "-fg", _hex(DEFAULT_FG),
             "-bg", _hex(DEFAULT_BG), "-cr", _hex(CURSOR_COLOUR), "-tn", "xterm-256color",
             "-e", sys.executable, str(REPORTER), self.report_path,
             "env", *settings, *command],
            cwd, "xterm")

    def started(self):
        self.cell_width, self.cell_height = self._cell_size()

    def _cell_size(self):
        geometry = dict(line.split("=", 1) for line in
                        self.xdotool("getwindowgeometry", "--shell", self.window).split())
        width, height = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
        if width % self.columns or height % self.rows:
            raise RuntimeError(f"a window of {width} x {height} pixels is not "
                               f"{self.columns} x {self.rows} whole cells")
        return width // self.columns, height // self.rows

    # -- reading -----------------------------------------------------------------------

    def screenshot(self):
        return self.display.screenshot()

    def cell(self, shot, column, row):
        """The pixels of the 1-based (column, row)."""
        return CellPixels(shot.colours_in((column - 1) * self.cell_width,
                                          (row - 1) * self.cell_height,
                                          self.cell_width, self.cell_height))

    def colours_in_cells(self, shot, first_column, first_row, last_column, last_row):
        """The set of colours in the rectangle of cells, corners included."""
        left, top = (first_column - 1) * self.cell_width, (first_row - 1) * self.cell_height
        width = (last_column - first_column + 1) * self.cell_width
        colours = set()
        for y in range(top, last_row * self.cell_height):
            line = shot.pixels[y * shot.bytes_per_line + 4 * left:
                               y * shot.bytes_per_line + 4 * (left + width)]
            colours.update(value & 0xFFFFFF for (value,) in struct.iter_unpack("<I", line))
        return {(value >> 16, value >> 8 & 0xFF, value & 0xFF) for value in colours}

    def save(self, shot, name):
        """Writes the window's part of shot as NAME.png in the working folder; returns its path."""
        path = os.path.abspath(f"{name}.png")
        shot.save_png(path, self.columns * self.cell_width, self.rows * self.cell_height)
        return path

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """Takes screenshots until predicate(shot) holds; on a time-out the last one is saved
        and named in the failure."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.screenshot()
            if predicate(shot):
                return shot
            if time.monotonic() > deadline:
                path = self.save(shot, "xterm-timed-out")
                raise AssertionError(f"gave up waiting for {what} after {timeout} s; "
                                     f"the window is in {path}")
            time.sleep(POLL_INTERVAL)

    def wait_for_report(self, timeout=DEFAULT_TIMEOUT):
        """The terminal's state as the reporter found it once the program had ended."""
        deadline = time.monotonic() + timeout
        while not os.path.exists(self.report_path):
            if time.monotonic() > deadline:
                raise AssertionError(f"the program did not end within {timeout} s")
            time.sleep(POLL_INTERVAL)
        return json.loads(Path(self.report_path).read_text())
