"""The table file that nutrdat -o replaces: written through a symlink, its mode kept, a hard
link refused unless asked, and a write past the file size limit reported with the old table
whole and nothing left beside it."""
import os
import resource
import subprocess
import unittest

from tool_support import NUTRDAT, Folder, csv_text, run, sound_table

ONES = [1] * 13
SOURCE = csv_text([(f"FOOD {n:03d}", ONES) for n in range(1, 502)])
MINE = csv_text([("MY FOOD", ONES)])


class OutputFile(unittest.TestCase):
    def commands(self, tmp):
        source = tmp.file("source.csv", SOURCE)
        base = tmp.file("base.dat", sound_table())
        mine = tmp.file("mine.csv", MINE)
        return {"build": ["build", source], "add": ["add", base, mine]}

    def test_a_symlink_is_written_through_and_the_mode_kept(self):
        for command in ("build", "add"):
            with self.subTest(command=command), Folder() as tmp:
                args = self.commands(tmp)[command]
                os.mkdir(os.path.join(tmp.path, "tables"))
                target = tmp.file("tables/nutr.dat", b"old")
                os.chmod(target, 0o600)
                link = os.path.join(tmp.path, "nutr.dat")
                os.symlink("tables/nutr.dat", link)
                status, _, err = run(NUTRDAT, *args, "-o", link)
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(os.readlink(link), "tables/nutr.dat")
                self.assertEqual(len(tmp.read("tables/nutr.dat")), 51102)
                self.assertEqual(os.stat(target).st_mode & 0o7777, 0o600)
                self.assertEqual(sorted(os.listdir(os.path.join(tmp.path, "tables"))), ["nutr.dat"])

    def test_a_hard_link_is_refused_unless_asked(self):
        for command in ("build", "add"):
            with self.subTest(command=command), Folder() as tmp:
                args = self.commands(tmp)[command]
                out = tmp.file("out.dat", b"old")
                other = os.path.join(tmp.path, "other.dat")
                os.link(out, other)
                status, _, err = run(NUTRDAT, *args, "-o", out)
                self.assertEqual(status, 1)
                self.assertEqual(err, f"nutrdat: will not write {out}: it has other names (hard "
                                      "links), which a new file would part from it "
                                      "(--split-hard-link writes it anyway)\n")
                self.assertEqual(tmp.read("out.dat"), b"old")
                status, _, err = run(NUTRDAT, *args, "-o", out, "--split-hard-link")
                self.assertEqual((status, err), (0, ""))
                self.assertEqual(len(tmp.read("out.dat")), 51102)
                self.assertEqual(tmp.read("other.dat"), b"old")

    def test_a_file_size_limit_fails_the_write_and_leaves_the_old_table(self):
        def small_files():
            resource.setrlimit(resource.RLIMIT_FSIZE, (20000, resource.RLIM_INFINITY))

        for command in ("build", "add"):
            with self.subTest(command=command), Folder() as tmp:
                args = self.commands(tmp)[command]
                out = tmp.file("out.dat", b"old table")
                before = sorted(os.listdir(tmp.path))
                done = subprocess.run([NUTRDAT, *args, "-o", out], capture_output=True,
                                      preexec_fn=small_files)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stderr.decode(), f"nutrdat: cannot write {out}: File too large\n")
                self.assertEqual(tmp.read("out.dat"), b"old table")
                self.assertEqual(sorted(os.listdir(tmp.path)), before)


if __name__ == "__main__":
    unittest.main(verbosity=2)
