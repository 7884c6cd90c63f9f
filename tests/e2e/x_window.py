"""A terminal emulator's window on a private virtual X server: the emulator started with its
messages kept in a log, its window found and focused, and keys pressed there as a keyboard
presses them (xdotool). The emulators' harnesses build on it.

    class SomeWindow(XWindow):
        def __init__(self, display, cwd):
            super().__init__(display, ["emulator", "-e", "program"], cwd, "emulator")
"""

import os
import subprocess
from pathlib import Path

from x_display import stop_process

DEFAULT_TIMEOUT = 5.0


class XWindow:
    """The emulator started by command in cwd on display (LANG and LC_ALL C.UTF-8), its
    standard error in cwd/NAME.log; a context manager that ends it."""

    def __init__(self, display, command, cwd, name):
        self.env = display.env(LANG="C.UTF-8", LC_ALL="C.UTF-8")
        log_path = Path(cwd, f"{name}.log")
        with open(log_path, "w") as log:
            self.process = subprocess.Popen(command, cwd=cwd, env=self.env,
                                            stdin=subprocess.DEVNULL,
                                            stdout=subprocess.DEVNULL, stderr=log)
        try:
            self.window = self.xdotool("search", "--sync", "--onlyvisible", "--pid",
                                       str(self.process.pid)).split()[0]
            self.xdotool("windowfocus", "--sync", self.window)
            self.started()
        except Exception as failure:
            self.close()
            said = log_path.read_text(errors="replace").strip()
            raise RuntimeError(f"{name}'s window did not come up; {name} said: {said}") \
                from failure

    def started(self):
        """What a harness does once the window is up; a failure closes the window."""

    def xdotool(self, *args):
        try:
            done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                                  text=True, timeout=DEFAULT_TIMEOUT * 2, check=False)
        except subprocess.TimeoutExpired:
            raise RuntimeError(f"xdotool {' '.join(args)}: no answer") from None
        if done.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def press(self, *keys):
        """Presses keys by their X names: "F10", "Return", "Escape", "Delete", "y"."""
        self.xdotool("key", "--delay", "20", *keys)

    def type_text(self, text):
        self.xdotool("type", "--delay", "20", text)

    def close(self):
        stop_process(self.process)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
