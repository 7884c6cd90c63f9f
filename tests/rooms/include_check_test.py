#!/usr/bin/env python3
"""The include check on small source trees: what it lets through and what it refuses."""

import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

CHECK = Path(__file__).resolve().parents[2] / "scripts" / "check_includes.py"
ROOMS = ("data", "console", "session", "entry", "views", "report", "app", "clock",
         "terminal_codec", "terminal", "printer", "file_storage")


def run_check(files: dict[str, str]) -> subprocess.CompletedProcess:
    """Runs the check on a tree of every room plus the given files (path: text)."""
    with tempfile.TemporaryDirectory() as folder:
        src = Path(folder)
        for room in ROOMS:
            (src / room).mkdir()
        for name, text in files.items():
            (src / name).parent.mkdir(parents=True, exist_ok=True)
            (src / name).write_text(text)
        return subprocess.run([sys.executable, str(CHECK), str(src)],
                              capture_output=True, text=True, check=False)


class IncludeCheck(unittest.TestCase):
    def test_includes_down_and_within_a_room_pass(self):
        result = run_check({
            "entry/food_selector.cpp": '#include "entry/food_list.h"\n#include "session/session.h"\n'
                                       '#include "console/popups.h"\n#include <cstdio>\n#include <linux/kd.h>\n',
            "app/main_loop.cpp": '#include "views/analysis_viewer.h"\n#include "report/printed_report.h"\n',
            "app/main.cpp": '#include "terminal/terminal_platform.h"\n#include "file_storage/durable_file.h"\n',
            "session/session.h": '#include "data/meal_list.h"\n',
            "printer/process_group.cpp": '#include "clock/monotonic_clock.h"\n',
            "terminal/terminal_session.cpp": '#include "clock/monotonic_clock.h"\n',
        })
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_each_include_that_reaches_up_or_sideways_fails_with_its_place(self):
        rows = [
            ("entry/food_list.h", '#include "session/session.h"\n#include "app/session.h"\n', "entry/food_list.h:2"),
            ("entry/food_selector.cpp", '#include "views/analysis_viewer.h"\n', "views/analysis_viewer.h"),
            ("views/analysis_viewer.cpp", '#include "entry/food_list.h"\n', "entry/food_list.h"),
            ("report/printed_report.cpp", '#  include <app/frame_screens.h>\n', "app/frame_screens.h"),
            ("console/popups.cpp", '#include "data/food_record.h"\n', "data/food_record.h"),
            ("data/meal_list.h", '#include "console/screen.h"\n', "console/screen.h"),
            ("session/session.h", '#include "terminal_codec/renderer.h"\n', "terminal_codec/renderer.h"),
            ("app/program.cpp", '#include "terminal/terminal_platform.h"\n', "terminal/"),
            ("terminal_codec/renderer.cpp", '#include "session/session.h"\n', "session/session.h"),
            ("terminal_codec/renderer.cpp", '#include "terminal/terminal_output.h"\n', "terminal/"),
            ("terminal_codec/renderer.cpp", '#include "printer/process_group.h"\n', "printer/"),
            ("terminal/terminal_session.cpp", '#include "printer/process_group.h"\n', "printer/"),
            ("clock/monotonic_clock.cpp", '#include "console/screen.h"\n', "console/screen.h"),
            ("terminal_codec/key_decoder.cpp", '#include "clock/monotonic_clock.h"\n', "clock/"),
            ("app/program.cpp", '#include "file_storage/durable_file.h"\n', "file_storage/"),
            ("file_storage/durable_file.cpp", '#include "data/food_record.h"\n', "data/food_record.h"),
            ("entry/weight_entry.cpp", '#include "../views/totals_view.h"\n', "climbs out"),
            ("entry/food_search.cpp", '#include "./views/totals_view.h"\n', "views/totals_view.h"),
            ("data/nutrients.h", '#include "console//screen.h"\n', "console/screen.h"),
        ]
        for name, text, shown in rows:
            with self.subTest(name=name, text=text):
                result = run_check({name: text})
                self.assertEqual(result.returncode, 1)
                self.assertIn(shown, result.stderr)

    def test_the_browser_backend_links_the_codec_and_not_the_terminal(self):
        allowed = run_check({"web_platform/web_platform.cpp": '#include "terminal_codec/terminal_state.h"\n'})
        self.assertEqual(allowed.returncode, 0, allowed.stderr)
        refused = run_check({"web_platform/web_platform.cpp": '#include "terminal/terminal_output.h"\n'})
        self.assertEqual(refused.returncode, 1)
        self.assertIn("terminal/terminal_output.h", refused.stderr)

    def test_the_codec_includes_no_header_that_does_io(self):
        for header in ("<unistd.h>", "<termios.h>", "<fcntl.h>", "<poll.h>", "<sys/ioctl.h>",
                       "<linux/kd.h>"):
            with self.subTest(header=header):
                refused = run_check({"terminal_codec/renderer.cpp": f"#include {header}\n"})
                self.assertEqual(refused.returncode, 1)
                self.assertIn("does I/O", refused.stderr)
                allowed = run_check({"terminal/terminal_output.cpp": f"#include {header}\n"})
                self.assertEqual(allowed.returncode, 0, allowed.stderr)
        fine = run_check({"terminal_codec/renderer.cpp": "#include <cstdio>\n#include <string_view>\n"})
        self.assertEqual(fine.returncode, 0, fine.stderr)

    def test_a_room_without_a_row_in_the_table_fails(self):
        result = run_check({"screens/title.cpp": '#include "console/console.h"\n'})
        self.assertEqual(result.returncode, 1)
        self.assertIn("screens/", result.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
