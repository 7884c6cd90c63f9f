"""Builds the .deb from a build tree, lists it, checks it with lintian, unpacks it into a
temporary root and runs the installed programs from there.
Usage: debian_package_test.py BUILD_DIR"""
import glob
import gzip
import os
import subprocess
import sys
import tempfile
import unittest

BUILD = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else None
EXPECTED = ["./usr/bin/orbalix", "./usr/bin/nutrdat",
            "./usr/share/man/man1/orbalix.1.gz", "./usr/share/man/man1/nutrdat.1.gz",
            "./usr/share/orbalix/nutr.dat", "./usr/share/orbalix/ifct2017/nutr.dat",
            "./usr/share/orbalix/README.md", "./usr/share/orbalix/ifct2017/ifct2017.map",
            "./usr/share/orbalix/sr28/sr28.map",
            "./usr/share/doc/orbalix/copyright", "./usr/share/doc/orbalix/changelog.gz"]


def output(*args, cwd=None):
    return subprocess.run(args, check=True, capture_output=True, text=True, cwd=cwd).stdout


class DebianPackage(unittest.TestCase):
    def test_package_installs_and_runs(self):
        with tempfile.TemporaryDirectory() as tmp:
            output("cpack", "-G", "DEB", "-B", tmp, cwd=BUILD)
            (deb,) = glob.glob(os.path.join(tmp, "*.deb"))
            listing = output("dpkg", "-c", deb)
            print(listing)
            paths = [line.split()[-1] for line in listing.splitlines()]
            for path in EXPECTED:
                self.assertIn(path, paths)
            self.assertRegex(output("dpkg", "-I", deb), r"\n Depends: .*\blibc6\b")
            # A continuation line that begins with two spaces is shown by apt as
            # preformatted text, out of line with the rest of the description.
            description = output("dpkg-deb", "-f", deb, "Description").splitlines()[1:]
            self.assertTrue(description)
            for line in description:
                self.assertRegex(line, r"^ \S", "a description line in the wrong indentation")

            # Errors only: warnings and notes are reported but do not fail the package.
            # lintian's scratch files go to this test's folder, or they would stay in /tmp.
            checked = subprocess.run(["lintian", "--fail-on", "error", deb],
                                     capture_output=True, text=True,
                                     env=dict(os.environ, TMPDIR=tmp))
            print(checked.stdout)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

            root = os.path.join(tmp, "root")
            output("dpkg", "-x", deb, root)
            usr = os.path.join(root, "usr")
            version = output(os.path.join(usr, "bin", "orbalix"), "--version")
            self.assertRegex(version, r"^orbalix \d+\.\d+\.\d+\n$")
            for table in ["nutr.dat", "ifct2017/nutr.dat"]:
                path = os.path.join(usr, "share", "orbalix", table)
                self.assertEqual(output(os.path.join(usr, "bin", "nutrdat"), "check", path),
                                 f"{path}: sound, 501 foods\n")
            with gzip.open(os.path.join(usr, "share", "man", "man1", "nutrdat.1.gz"), "rt") as page:
                self.assertTrue(page.read().startswith(".TH NUTRDAT 1"))
            changelog = os.path.join(usr, "share", "doc", "orbalix", "changelog.gz")
            with gzip.open(changelog, "rt") as entries:
                self.assertEqual(entries.readline().split()[:2],
                                 ["orbalix", f"({version.split()[1]})"],
                                 "the changelog's latest entry is not this version")


if __name__ == "__main__":
    unittest.main()
