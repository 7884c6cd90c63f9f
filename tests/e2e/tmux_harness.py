"""Drives a program in a real terminal: a private tmux server, one 80 x 25 window, keys typed
as a user types them, and the screen read back with its colours and cursor.

    with TmuxTerminal() as term:
        term.start_shell(cwd=folder)
        term.run(orbalix_binary())
        term.wait_for_text("F10 - Exit")
        term.send_keys("F10")
        screen = term.screen()

See README.md in this folder.
"""

import os
import re
import shlex
import shutil
import subprocess
import tempfile
import time

DEFAULT_TIMEOUT = 5.0
POLL_INTERVAL = 0.02
# The prompt of the shell the tests start: short, fixed and easy to find on the screen.
PROMPT = "e2e$ "

_SGR = re.compile(r"\x1b\[([0-9;:]*)m")
_ANY_ESCAPE = re.compile(r"\x1b\[[0-9;:?]*[A-Za-z]|\x1b[()][0-9A-B]|\x1b[=>]")


def orbalix_binary():
    """The program under test, as ctest hands it over."""
    return os.environ["ORBALIX_BINARY"]


class TimedOut(AssertionError):
    """What the terminal showed when a wait gave up."""


class Cell:
    """One screen cell as the terminal holds it."""

    __slots__ = ("glyph", "fg", "bg", "blink", "bold", "reverse")

    def __init__(self, glyph=" ", fg=None, bg=None, blink=False, bold=False, reverse=False):
        self.glyph, self.fg, self.bg, self.blink, self.bold = glyph, fg, bg, blink, bold
        self.reverse = reverse

    def colours(self):
        """(foreground, background) as tmux names them: 'red', 'brightwhite', '#aa0000',
        'colour63', or None for the default."""
        return self.fg, self.bg

    def __repr__(self):
        return (f"Cell({self.glyph!r}, fg={self.fg}, bg={self.bg}, blink={self.blink}, "
                f"bold={self.bold}, reverse={self.reverse})")


class Screen:
    """A captured screen: glyph rows, cells with colours, and the cursor."""

    def __init__(self, cells, cursor_x, cursor_y, cursor_visible):
        self.cells = cells  # rows of Cell, 0-based
        self.cursor = (cursor_x + 1, cursor_y + 1)  # 1-based column, row
        self.cursor_visible = cursor_visible

    def row(self, row):
        """The glyphs of a 1-based row."""
        return "".join(c.glyph for c in self.cells[row - 1])

    def text_at(self, column, row, width):
        """The glyphs of width cells from the 1-based (column, row)."""
        return self.row(row)[column - 1:column - 1 + width]

    def cell(self, column, row):
        """The cell at the 1-based (column, row)."""
        return self.cells[row - 1][column - 1]

    def contains(self, text):
        """Whether text shows within one row."""
        return any(text in self.row(r) for r in range(1, len(self.cells) + 1))

    def text(self):
        """All rows, one per line, as a failure message shows them."""
        return "\n".join(self.row(r).rstrip() for r in range(1, len(self.cells) + 1))


_NAMED = ["black", "red", "green", "yellow", "blue", "magenta", "cyan", "white"]


def _apply_sgr(params, state):
    codes = [p for p in re.split("[;:]", params)] if params else ["0"]
    i = 0
    while i < len(codes):
        code = int(codes[i] or 0)
        if code == 0:
            state.update(fg=None, bg=None, blink=False, bold=False, reverse=False)
        elif code == 1:
            state["bold"] = True
        elif code == 22:
            state["bold"] = False
        elif code == 5:
            state["blink"] = True
        elif code == 25:
            state["blink"] = False
        elif code == 7:
            state["reverse"] = True
        elif code == 27:
            state["reverse"] = False
        elif 30 <= code <= 37:
            state["fg"] = _NAMED[code - 30]
        elif 90 <= code <= 97:
            state["fg"] = "bright" + _NAMED[code - 90]
        elif 40 <= code <= 47:
            state["bg"] = _NAMED[code - 40]
        elif 100 <= code <= 107:
            state["bg"] = "bright" + _NAMED[code - 100]
        elif code == 39:
            state["fg"] = None
        elif code == 49:
            state["bg"] = None
        elif code in (38, 48):
            key = "fg" if code == 38 else "bg"
            kind = int(codes[i + 1])
            if kind == 5:
                state[key] = f"colour{int(codes[i + 2])}"
                i += 2
            elif kind == 2:
                r, g, b = (int(x) for x in codes[i + 2:i + 5])
                state[key] = f"#{r:02x}{g:02x}{b:02x}"
                i += 4
        i += 1


def parse_capture(text, columns, rows):
    """Turns `capture-pane -p -e` output into rows of Cell."""
    state = dict(fg=None, bg=None, blink=False, bold=False, reverse=False)
    grid = []
    for line in text.split("\n")[:rows]:
        cells = []
        pos = 0
        while pos < len(line):
            if line[pos] == "\x1b":
                m = _SGR.match(line, pos)
                if m:
                    _apply_sgr(m.group(1), state)
                    pos = m.end()
                    continue
                m = _ANY_ESCAPE.match(line, pos)
                pos = m.end() if m else pos + 1
                continue
            cells.append(Cell(line[pos], state["fg"], state["bg"], state["blink"], state["bold"],
                              state["reverse"]))
            pos += 1
        # tmux leaves out trailing default blanks; the rest of the row is blank.
        cells += [Cell() for _ in range(columns - len(cells))]
        grid.append(cells[:columns])
    grid += [[Cell() for _ in range(columns)] for _ in range(rows - len(grid))]
    return grid


class TmuxTerminal:
    """A private tmux server with one window of the given size; a context manager that
    kills the server on the way out."""

    def __init__(self, columns=80, rows=25, escape_time_ms=0, env=None):
        self.columns, self.rows = columns, rows
        # The server's socket lives in a folder of its own, removed with the server, so that
        # no socket or tmux-UID folder of the tests is left in /tmp.
        self.folder = tempfile.mkdtemp(prefix="orbalix-tmux-")
        self.socket = os.path.join(self.folder, "server")
        self.escape_time_ms = escape_time_ms
        self.env = dict(os.environ, TERM="xterm-256color", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.env.pop("TMUX", None)
        if env:
            self.env.update(env)

    # -- the server --------------------------------------------------------------------

    def tmux(self, *args, check=True):
        """Runs one tmux command on this server and returns its standard output."""
        done = subprocess.run(["tmux", "-S", self.socket, "-f", "/dev/null", *args],
                              capture_output=True, text=True, env=self.env, check=False)
        if check and done.returncode != 0:
            raise RuntimeError(f"tmux {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def start(self, command, cwd=None):
        """Starts the server with command (run by sh -c) as the window's only program. The
        window keeps its last screen when the program ends, so that it can still be read."""
        self.tmux("start-server", ";",
                  "set-option", "-g", "default-terminal", "tmux-256color", ";",
                  "set-option", "-g", "escape-time", str(self.escape_time_ms), ";",
                  "set-option", "-g", "remain-on-exit", "on", ";",
                  "set-option", "-g", "status", "off", ";",
                  "new-session", "-d", "-x", str(self.columns), "-y", str(self.rows),
                  "-c", str(cwd or os.getcwd()), command)
        return self

    def start_shell(self, cwd=None, within=""):
        """Starts a plain shell with a fixed prompt and waits for it; within, when given, is a
        command line that runs the shell's own (such as unshare with its options)."""
        shell = ("ulimit -c 0; exec env -i PATH=/usr/bin:/bin HOME=/tmp TERM=$TERM "
                 f"LANG=C.UTF-8 PS1={shlex.quote(PROMPT)} sh")
        self.start(f"{within} sh -c {shlex.quote(shell)}" if within else shell, cwd)
        self.wait_for_text(PROMPT)
        return self

    def close(self):
        self.tmux("kill-server", check=False)
        shutil.rmtree(self.folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # -- typing ------------------------------------------------------------------------

    def send_keys(self, *keys):
        """Presses keys by tmux's names: "F10", "Enter", "Escape", "Up", "C-c", "y"."""
        self.tmux("send-keys", *keys)

    def type_text(self, text):
        """Types text literally, character by character."""
        self.tmux("send-keys", "-l", text)

    def run(self, command):
        """Types a command line at the shell and presses Enter."""
        self.type_text(command)
        self.send_keys("Enter")

    def resize(self, columns, rows):
        """Changes the window's size, as a user dragging the terminal's edge does."""
        self.columns, self.rows = columns, rows
        self.tmux("resize-window", "-x", str(columns), "-y", str(rows))

    def kill_pane(self):
        """Closes the terminal under the program, as closing its window does."""
        self.tmux("kill-pane")

    # -- reading -----------------------------------------------------------------------

    def screen(self):
        """The screen as it is now."""
        text = self.tmux("capture-pane", "-p", "-e", "-N")
        cursor = self.tmux("display-message", "-p", "#{cursor_x} #{cursor_y} #{cursor_flag}")
        x, y, flag = cursor.split()
        return Screen(parse_capture(text, self.columns, self.rows), int(x), int(y), flag == "1")

    def pane_pid(self):
        """The process id of the window's program (the shell, or the program itself)."""
        return int(self.tmux("display-message", "-p", "#{pane_pid}").strip())

    def pane_dead(self):
        """Whether the window's program has ended (the window stays, to be read)."""
        return self.tmux("display-message", "-p", "#{pane_dead}").strip() == "1"

    def dead_status(self):
        """The exit status of the window's program once it has ended."""
        return int(self.tmux("display-message", "-p", "#{pane_dead_status}").strip() or -1)

    def pane_tty(self):
        """The terminal device of the window, for reading its settings with stty."""
        return self.tmux("display-message", "-p", "#{pane_tty}").strip()

    def alternate_screen(self):
        """Whether the window shows its alternate screen (full-screen programs use it)."""
        return self.tmux("display-message", "-p", "#{alternate_on}").strip() == "1"

    def keypad_transmit(self):
        """Whether the window's cursor keys and keypad send their application forms, as
        full-screen programs switch them (smkx); (False, False) when neither does."""
        flags = self.tmux("display-message", "-p", "#{keypad_cursor_flag} #{keypad_flag}")
        return tuple(flag == "1" for flag in flags.split())

    def terminal_modes(self):
        """The window's terminal settings as stty -a lists them: a set of words such as
        "icanon" or "-echo"."""
        done = subprocess.run(["stty", "-F", self.pane_tty(), "-a"], capture_output=True,
                              text=True, check=True)
        return set(done.stdout.replace(";", " ").split())

    def wait_until(self, predicate, what, timeout=DEFAULT_TIMEOUT):
        """Reads the screen until predicate(screen) holds; raises TimedOut with the last
        screen after timeout seconds."""
        deadline = time.monotonic() + timeout
        while True:
            shown = self.screen()
            if predicate(shown):
                return shown
            if time.monotonic() > deadline:
                raise TimedOut(f"gave up waiting for {what} after {timeout} s; the screen:\n"
                               f"{shown.text()}")
            time.sleep(POLL_INTERVAL)

    def wait_for_text(self, text, timeout=DEFAULT_TIMEOUT):
        """Waits until text shows anywhere on the screen."""
        return self.wait_until(lambda s: s.contains(text), repr(text), timeout)

    def wait_for_row(self, row, text, timeout=DEFAULT_TIMEOUT):
        """Waits until the 1-based row reads exactly text (trailing blanks ignored)."""
        return self.wait_until(lambda s: s.row(row).rstrip() == text.rstrip(),
                               f"row {row} to read {text!r}", timeout)


def process_running(pid):
    """Whether process pid is alive (a zombie that nobody has reaped counts as ended)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
    except (FileNotFoundError, ProcessLookupError):
        return False
    return state not in ("Z", "X")


def child_named(parent_pid, name, timeout=DEFAULT_TIMEOUT):
    """The process id of parent_pid's child called name, once it has started."""
    deadline = time.monotonic() + timeout
    while True:
        done = subprocess.run(["pgrep", "-P", str(parent_pid), "-x", name],
                              capture_output=True, text=True, check=False)
        if done.stdout.split():
            return int(done.stdout.split()[0])
        if time.monotonic() > deadline:
            raise TimedOut(f"no process {name} under {parent_pid} after {timeout} s")
        time.sleep(POLL_INTERVAL)


def wait_for_exit(pid, timeout=1.0):
    """True when process pid has ended within timeout seconds."""
    deadline = time.monotonic() + timeout
    while process_running(pid):
        if time.monotonic() > deadline:
            return False
        time.sleep(POLL_INTERVAL)
    return True
