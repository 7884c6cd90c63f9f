"""Runs a program in the terminal it is started in, then asks that terminal what state the
program left it in and writes the answers to a JSON file:

    python3 terminal_state_report.py REPORT.json PROGRAM [ARGUMENTS...]

Before the program it prints BEFORE on the normal screen, after it AFTER, so that a screenshot
shows whether the normal screen came back and in which colours. The report holds the program's
exit status, whether the terminal's settings (stty) are as before, the terminal's answers for
the modes that matter (cursor shown 25, autowrap 7, alternate screen 1049: 1 set, 2 reset) and
its current graphic rendition. Then it waits to be ended, so that the window stays to be seen.
"""

import json
import os
import re
import select
import signal
import subprocess
import sys
import termios
import time
import tty

BEFORE, AFTER = "before ORBALIX", "after ORBALIX"
MODES = (25, 7, 1049)
ANSWER_TIMEOUT = 5.0


def ask_terminal(fd):
    """Sends the mode and rendition requests, then a device attributes request that every
    terminal answers, and reads the answers up to that last one."""
    saved = termios.tcgetattr(fd)
    tty.setraw(fd)
    try:
        requests = "".join(f"\x1b[?{mode}$p" for mode in MODES) + "\x1bP$qm\x1b\\" + "\x1b[c"
        os.write(fd, requests.encode())
        answers = b""
        deadline = time.monotonic() + ANSWER_TIMEOUT
        while not re.search(rb"\x1b\[\?[0-9;]*c", answers) and time.monotonic() < deadline:
            if select.select([fd], [], [], deadline - time.monotonic())[0]:
                answers += os.read(fd, 1024)
    finally:
        termios.tcsetattr(fd, termios.TCSAFLUSH, saved)
    text = answers.decode("latin-1")
    modes = {int(mode): int(value) for mode, value in re.findall(r"\x1b\[\?(\d+);(\d)\$y", text)}
    rendition = re.search(r"\x1bP1\$r([0-9;:]*)m\x1b\\", text)
    return modes, rendition.group(1) if rendition else None


def main(report_path, command):
    print(BEFORE, flush=True)
    settings = termios.tcgetattr(0)
    status = subprocess.call(command)
    settings_kept = termios.tcgetattr(0) == settings
    modes, rendition = ask_terminal(0)
    with open(report_path + ".part", "w") as report:
        json.dump({"status": status, "settings_kept": settings_kept,
                   "modes": {str(mode): value for mode, value in modes.items()},
                   "rendition": rendition}, report)
    os.rename(report_path + ".part", report_path)  # whole or not at all
    print(AFTER, flush=True)
    while True:
        signal.pause()


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2:])
