"""orbalix --meal refuses a meal file it cannot use: each fault said with the file, the line
and the cause, status 1, the file and its folder as they were. Faults of the file's form are
found before a terminal is needed; names are looked up once the table is read, in a
terminal, which is given back as it was."""
import fcntl
import os
import pty
import select
import subprocess
import termios
import unittest

from tool_support import ORBALIX, Folder, record, sound_table, with_record

TABLE = with_record(with_record(with_record(sound_table(), 1, record(b"APPLES, RAW")),
                                2, record(b"BREAD")), 3, record(b"BREAD"))


def run_without_terminal(folder):
    done = subprocess.run([ORBALIX, "--meal", "today.meal", "nutr.dat"], cwd=folder,
                          stdin=subprocess.DEVNULL, capture_output=True, check=False)
    return done.returncode, done.stdout, done.stderr.decode()


def run_in_terminal(folder):
    """Runs the program on a pseudo-terminal; its status and standard error, and whether the
    terminal's modes afterwards are those it had before."""
    master, slave = pty.openpty()
    before = termios.tcgetattr(slave)
    process = subprocess.Popen([ORBALIX, "--meal", "today.meal", "nutr.dat"], cwd=folder,
                               stdin=slave, stdout=slave, stderr=subprocess.PIPE,
                               env=dict(os.environ, TERM="xterm-256color"))
    while process.poll() is None:  # the screen's bytes are read so that its writes never wait
        if select.select([master], [], [], 0.05)[0]:
            os.read(master, 65536)
    after = termios.tcgetattr(slave)
    os.close(slave)
    os.close(master)
    return process.returncode, b"", process.stderr.read().decode(), before == after


class Refusals(unittest.TestCase):
    def test_each_fault_is_refused_with_its_line_and_the_file_left_alone(self):
        rows = [
            ("weight", b"10 APPLES, RAW\n40000 BREAD  [#2]\n", False,
             ":2: the weight 40000 is not a whole number of grams from 0 to 32767"),
            ("unknown name", b"\xef\xbb\xbf# lunch\r\n10 APPLE PIE\r\n", True,
             ':2: "APPLE PIE" is not a food of the table; food 1, "APPLES, RAW", begins with "APPLE"'),
            ("two foods", b"# x\n\n5 BREAD\n", True,
             ':3: "BREAD" is the name of foods 2 and 3 of the table; write "BREAD  [#2]" or the like'
             " to choose one"),
            ("entries", b"1 APPLES, RAW\n" * 51, False, ":51: more than 50 entries; a meal holds at most 50"),
            ("neither", b"1 BREAD  [#3]\nAPPLES, RAW 10", False,
             ":2: neither an entry (grams, then a food's name) nor a comment (#)"),
            ("not UTF-8", b"10 APPLES, RAW\n10 CAF\xc9\n", False, ":2: not UTF-8 text (byte 0xC9)"),
            ("size", b"#" * (64 * 1024 + 1), False, ": larger than 64 KiB"),
            ("folder", None, False, ": not a regular file"),
            ("FIFO", None, False, ": not a regular file"),
            ("locked", b"1 BREAD  [#2]\n", False, ": locked by another program"),
        ]
        for what, content, in_terminal, cause in rows:
            with self.subTest(what=what), Folder() as folder:
                folder.file("nutr.dat", TABLE)
                meal = os.path.join(folder.path, "today.meal")
                if what == "folder":
                    os.mkdir(meal)
                elif what == "FIFO":
                    os.mkfifo(meal)
                else:
                    folder.file("today.meal", content)
                held = None
                if what == "locked":  # another program holds the meal's lock
                    held = os.open(os.path.join(folder.path, ".today.meal.lock"), os.O_RDONLY | os.O_CREAT)
                    fcntl.flock(held, fcntl.LOCK_EX)
                names = sorted(os.listdir(folder.path))
                if in_terminal:
                    status, out, err, modes_kept = run_in_terminal(folder.path)
                    self.assertTrue(modes_kept)
                else:
                    status, out, err = run_without_terminal(folder.path)
                self.assertEqual((status, out, err), (1, b"", f"orbalix: today.meal{cause}\n"))
                if content is not None:
                    self.assertEqual(folder.read("today.meal"), content)
                self.assertEqual(sorted(os.listdir(folder.path)), names)
                if held is not None:
                    os.close(held)

    def test_meal_option_wins_over_the_environment(self):
        with Folder() as folder:
            folder.file("nutr.dat", TABLE)
            folder.file("today.meal", b"40000 BREAD  [#2]\n")
            folder.file("always.meal", b"lunch\n")
            for options, said in [
                (["--meal", "today.meal"], "today.meal:1: the weight 40000 is not a whole number of grams"),
                ([], "always.meal:1: neither an entry"),
            ]:
                with self.subTest(options=options):
                    done = subprocess.run([ORBALIX, *options, "nutr.dat"], cwd=folder.path,
                                          env=dict(os.environ, ORBALIX_MEAL="always.meal"),
                                          stdin=subprocess.DEVNULL, capture_output=True, check=False)
                    self.assertEqual(done.returncode, 1)
                    self.assertTrue(done.stderr.decode().startswith("orbalix: " + said), done.stderr)


if __name__ == "__main__":
    unittest.main()
