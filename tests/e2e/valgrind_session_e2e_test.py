"""One whole session under valgrind's memcheck in a real terminal: no invalid read or write,
no use of an undefined value, no leak."""

import os
import shlex
import tempfile
import unittest

from food_table_fixture import write_food_table
from tmux_harness import TmuxTerminal, orbalix_binary

# valgrind runs the program some ten times slower than it runs alone.
SLOW = 30
ERRORS_FOUND = 99


def built_with_address_sanitizer(binary):
    """Whether the program carries AddressSanitizer, which cannot run under valgrind."""
    with open(binary, "rb") as program:
        return b"__asan_init" in program.read()


class MemcheckSession(unittest.TestCase):
    def setUp(self):
        if built_with_address_sanitizer(orbalix_binary()):
            self.skipTest("the sanitizer build checks memory itself")

    def test_whole_session_is_clean(self):
        folder = self.enterContext(tempfile.TemporaryDirectory(prefix="orbalix-valgrind-"))
        write_food_table(folder)
        log = os.path.join(folder, "memcheck.log")
        report = os.path.join(folder, "report.prn")
        term = self.enterContext(TmuxTerminal())
        status = os.path.join(folder, "status")
        # The exit status goes to a file once it is final, for the test to read.
        term.start(f"env ORBALIX_LPT1={shlex.quote(report)} valgrind --error-exitcode="
                   f"{ERRORS_FOUND} --leak-check=full --log-file={shlex.quote(log)} "
                   f"{shlex.quote(orbalix_binary())}; echo $? > {shlex.quote(status)}.new && "
                   f"mv {shlex.quote(status)}.new {shlex.quote(status)}", cwd=folder)

        def press(keys, then):
            for key in keys:
                term.send_keys(key)
            return term.wait_for_text(then, timeout=SLOW)

        press([], " F10 - Exit ")
        press(["B", "R", "Enter"], "Food: BREAD, WHITE")
        press(["1", "5", "0", "Enter", "F3"], "ORBALIX  ANALYSIS")
        press(["Escape"], "T O T A L")
        press(["x"], " F10 - Exit ")
        press(["F5"], "Sure (Y/N) ?")
        press(["y"], " F10 - Exit ")
        term.wait_until(lambda s: os.path.exists(report) and os.path.getsize(report) > 0,
                        "the report", timeout=SLOW)
        press(["F10"], "Sure (Y/N) ?")
        term.send_keys("y")
        term.wait_until(lambda s: os.path.exists(status), "the end of the program", timeout=SLOW)
        with open(status) as code, open(log) as memcheck:
            self.assertEqual(code.read().strip(), "0", memcheck.read())


if __name__ == "__main__":
    unittest.main()
