"""A build that requires every test stops at configure time when a tool that some tests need
is missing, naming it; a plain build leaves those tests out with a notice and configures."""
import os
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
SYSTEM_PROGRAMS = ["/usr/local/bin", "/usr/bin", "/bin", "/usr/sbin", "/sbin"]


class RequiredTests(unittest.TestCase):
    def configure_without(self, missing, *options):
        """Configures a fresh build of the tree where the program missing cannot be found:
        the system's program folders are hidden from CMake, and its PATH holds every
        program of theirs but that one."""
        folder = self.enterContext(tempfile.TemporaryDirectory(prefix="orbalix-required-"))
        programs = Path(folder) / "bin"
        programs.mkdir()
        for system in map(Path, SYSTEM_PROGRAMS):
            if not system.is_dir():
                continue
            for program in system.iterdir():
                if program.name != missing and not (programs / program.name).exists():
                    (programs / program.name).symlink_to(program)
        env = dict(os.environ, PATH=str(programs))
        return subprocess.run(
            [str(programs / "cmake"), "-S", str(ROOT), "-B", str(Path(folder) / "build"),
             "-G", "Ninja", "-DORBALIX_TESTS=ON", "-DCMAKE_IGNORE_PATH=" + ";".join(SYSTEM_PROGRAMS),
             *options],
            env=env, capture_output=True, text=True, timeout=120, check=False)

    def test_a_missing_tool_stops_a_build_that_requires_every_test(self):
        for missing in ("xdotool", "tmux"):
            with self.subTest(missing=missing):
                required = self.configure_without(missing, "-DORBALIX_REQUIRE_ALL_TESTS=ON")
                self.assertNotEqual(required.returncode, 0, required.stdout)
                self.assertIn(missing, required.stderr)
                self.assertIn("ORBALIX_REQUIRE_ALL_TESTS", required.stderr)

                plain = self.configure_without(missing)
                self.assertEqual(plain.returncode, 0, plain.stderr)
                self.assertIn(missing, plain.stderr)
                self.assertIn("left out", plain.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
