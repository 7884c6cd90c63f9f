"""scripts/setup.sh run by a user who is neither root nor has sudo, on a machine without the
packages: it says which command to run as root and exits with its own status, before it
builds anything."""
import os
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
NEEDS_ROOT = 3
NOBODY = "65534"


def packages(*modes):
    """The packages of the lists of scripts/packages/ for these modes, in their order."""
    names = []
    for mode in modes:
        for line in (ROOT / "scripts" / "packages" / f"{mode}.txt").read_text().splitlines():
            if line.strip() and not line.startswith("#"):
                names.append(line.strip())
    return names


class SetupWithoutRoot(unittest.TestCase):
    def run_setup(self, mode, sudo=None):
        """setup.sh MODE as a user without root, on a PATH of every system program but sudo,
        where dpkg-query finds nothing installed; sudo, when given, is the text of a sudo
        script put there instead."""
        folder = self.enterContext(tempfile.TemporaryDirectory(prefix="orbalix-setup-"))
        os.chmod(folder, 0o755)  # the user the test becomes reads it too
        programs = Path(folder) / "bin"
        programs.mkdir()
        for system in (Path("/usr/bin"), Path("/bin")):
            for program in system.iterdir():
                if program.name != "sudo" and not (programs / program.name).exists():
                    (programs / program.name).symlink_to(program)
        nothing_installed = programs / "dpkg-query"
        nothing_installed.unlink(missing_ok=True)
        nothing_installed.write_text("#!/bin/sh\nexit 1\n")
        nothing_installed.chmod(0o755)
        if sudo is not None:
            (programs / "sudo").write_text(sudo)
            (programs / "sudo").chmod(0o755)
        command = [str(programs / "bash"), str(ROOT / "scripts" / "setup.sh"), mode]
        if os.geteuid() == 0:
            setpriv = shutil.which("setpriv")
            self.assertIsNotNone(setpriv, "setpriv (util-linux) is needed to run as a user")
            command = [setpriv, f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups",
                       *command]
        return subprocess.run(command, env={"PATH": str(programs), "HOME": folder},
                              capture_output=True, text=True, timeout=60, check=False)

    def test_each_mode_prints_the_root_command_with_its_packages(self):
        for mode, lists in (("run", ["run"]), ("test", ["run", "test", "web"]),
                            ("web", ["run", "web"])):
            with self.subTest(mode=mode):
                done = self.run_setup(mode)
                self.assertEqual(done.returncode, NEEDS_ROOT, done.stderr)
                self.assertIn("needs root or sudo", done.stderr)
                self.assertIn("  apt-get update && apt-get install -y --no-install-recommends "
                              + " ".join(packages(*lists)) + "\n", done.stderr)
                self.assertNotIn("Installing:", done.stdout)

    def test_a_sudo_that_refuses_the_user_is_as_no_sudo(self):
        done = self.run_setup("run", sudo="#!/bin/sh\n"
                              "echo 'Sorry, user may not run sudo here.' >&2\nexit 1\n")
        self.assertEqual(done.returncode, NEEDS_ROOT, done.stderr)
        self.assertIn("apt-get install -y --no-install-recommends " + " ".join(packages("run")),
                      done.stderr)
        self.assertNotIn("Installing:", done.stdout)


if __name__ == "__main__":
    unittest.main(verbosity=2)
