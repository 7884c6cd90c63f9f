"""nutrdat's files: what it refuses to read or write over, output that cannot be written,
and input that has no end."""
import os
import resource
import subprocess
import time
import unittest

from tool_support import NUTRDAT, ORBALIX, Folder, csv_text, run, sound_table

ONES = [1] * 13
SOURCE = csv_text([(f"FOOD {n:03d}", ONES) for n in range(1, 502)])


SANITIZED = os.environ.get("SANITIZED", "OFF").upper() in ("ON", "1", "TRUE", "YES")


def run_capped(*args, megabytes=256, timeout=20):
    """Runs a program that may hold at most `megabytes`, so that reading without bound fails.
    The address space is capped; a sanitized build reserves far more address space than it
    uses, so there the sanitizer's own resident-memory limit ends it instead, and it is given
    longer, being many times slower."""
    env = dict(os.environ)
    cap = None
    if SANITIZED:
        timeout *= 10
        for options in ("ASAN_OPTIONS", "UBSAN_OPTIONS"):
            env[options] = ":".join(filter(None, [env.get(options), f"hard_rss_limit_mb={megabytes}"]))
    else:
        def cap():
            size = megabytes * 1024 * 1024
            resource.setrlimit(resource.RLIMIT_AS, (size, size))
    done = subprocess.run([str(a) for a in args], capture_output=True, timeout=timeout,
                          preexec_fn=cap, env=env)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


class Output(unittest.TestCase):
    def test_output_that_is_not_a_regular_file_is_refused_and_left_alone(self):
        with Folder() as tmp:
            source = tmp.file("source.csv", SOURCE)
            table = tmp.file("base.dat", sound_table())
            mine = tmp.file("mine.csv", csv_text([("MY FOOD", ONES)]))
            os.mkfifo(os.path.join(tmp.path, "fifo"))
            os.symlink("/dev/null", os.path.join(tmp.path, "device"))
            os.mkdir(os.path.join(tmp.path, "folder"))
            for target in ["fifo", "device", "folder"]:
                out = os.path.join(tmp.path, target)
                for command in (["build", source], ["add", table, mine]):
                    with self.subTest(target=target, command=command[0]):
                        status, _, err = run(NUTRDAT, *command, "-o", out)
                        self.assertEqual(status, 1)
                        self.assertEqual(err, f"nutrdat: will not write {out}: it exists and is not "
                                              "a regular file\n")
            self.assertTrue(os.path.islink(os.path.join(tmp.path, "device")))
            self.assertEqual(os.readlink(os.path.join(tmp.path, "device")), "/dev/null")
            self.assertEqual(sorted(os.listdir(tmp.path)),
                             ["base.dat", "device", "fifo", "folder", "mine.csv", "source.csv"])

    def test_output_that_is_one_of_the_inputs_is_refused(self):
        with Folder() as tmp:
            source = tmp.file("source.csv", SOURCE)
            listed = tmp.file("list.txt", "\n".join(str(n) for n in range(1, 502)) + "\n")
            table = tmp.file("base.dat", sound_table())
            mine = tmp.file("mine.csv", csv_text([("MY FOOD", ONES)]))
            os.link(source, os.path.join(tmp.path, "hard.csv"))
            os.symlink(listed, os.path.join(tmp.path, "soft.txt"))
            cases = [(["build", source, "--select", listed], source),
                     (["build", source, "--select", listed], os.path.join(tmp.path, "hard.csv")),
                     (["build", source, "--select", listed], os.path.join(tmp.path, "soft.txt")),
                     (["add", table, mine], table), (["add", table, mine], mine)]
            for args, out in cases:
                with self.subTest(out=os.path.basename(out)):
                    before = tmp.read(out)
                    status, _, err = run(NUTRDAT, *args, "-o", out)
                    self.assertEqual((status, err), (1, f"nutrdat: will not write {out}: it is one "
                                                        "of the inputs\n"))
                    self.assertEqual(tmp.read(out), before)

    def test_output_that_cannot_be_written_fails(self):
        with Folder() as tmp:
            table = tmp.file("t.dat", sound_table())
            cases = [(NUTRDAT, ["dump", table, "--csv"]), (NUTRDAT, ["dump", table]),
                     (NUTRDAT, ["check", table]), (NUTRDAT, ["--help"]), (NUTRDAT, ["build", "--help"]),
                     (NUTRDAT, ["--version"]), (ORBALIX, ["--help"]), (ORBALIX, ["--version"])]
            for program, args in cases:
                with self.subTest(program=os.path.basename(program), args=args), \
                        open("/dev/full", "w") as full:
                    done = subprocess.run([program, *args], stdout=full, stderr=subprocess.PIPE)
                    name = os.path.basename(program)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stderr.decode(),
                                     f"{name}: cannot write to standard output: No space left on device\n")


class Input(unittest.TestCase):
    def test_a_table_must_be_a_regular_file(self):
        with Folder() as tmp:
            fifo = os.path.join(tmp.path, "fifo")
            os.mkfifo(fifo)  # no writer: opening it to read would wait for ever
            for path in ["/dev/zero", fifo]:
                for command in ["check", "dump"]:
                    with self.subTest(path=path, command=command):
                        status, out, err = run_capped(NUTRDAT, command, path, timeout=10)
                        self.assertEqual((status, out), (1, ""))
                        self.assertEqual(err, f"nutrdat: cannot read {path}: not a regular file\n")

    def test_a_long_table_is_read_no_further_than_one_byte_past_its_size(self):
        with Folder() as tmp:
            path = tmp.file("huge.dat", sound_table())
            os.truncate(path, 2 * 1024 ** 3)  # 2 GB, sparse: more than the cap lets be read
            status, out, _ = run_capped(NUTRDAT, "check", path, megabytes=128)
            self.assertEqual(status, 1)
            self.assertEqual(out, f"{path}: more than 51102 bytes (501 records of 102 bytes)\n"
                                  f"{path}: not sound, 1 fault\n")
            status, out, err = run_capped(NUTRDAT, "dump", path, megabytes=128)
            self.assertEqual((status, out), (1, ""))
            self.assertEqual(err, f"nutrdat: {path}: not a food table: more than 51102 bytes, a "
                                  "table is 51102 (501 foods of 102 bytes)\n")

    def writer_once_read(self, fifo, reader, timeout=10):
        """The FIFO opened for writing as soon as the reader has opened it: a FIFO opened
        without waiting fails until a reader is there. Fails the test if the reader ends or
        does not come within the time-out."""
        deadline = time.monotonic() + timeout
        while True:
            try:
                writer = os.open(fifo, os.O_WRONLY | os.O_NONBLOCK)
            except OSError:
                if reader.poll() is not None:
                    self.fail(f"nutrdat ended before it opened the FIFO: {reader.communicate()}")
                if time.monotonic() > deadline:
                    self.fail(f"nutrdat did not open the FIFO within {timeout} s")
                time.sleep(0.01)
                continue
            os.set_blocking(writer, True)
            return writer

    def test_a_csv_from_a_fifo_waits_for_its_writer(self):
        with Folder() as tmp:
            fifo = os.path.join(tmp.path, "fifo")
            out = os.path.join(tmp.path, "out.dat")
            os.mkfifo(fifo)
            build = subprocess.Popen([NUTRDAT, "build", fifo, "-o", out], stdout=subprocess.PIPE,
                                     stderr=subprocess.PIPE)
            try:
                with os.fdopen(self.writer_once_read(fifo, build), "w") as f:
                    f.write(SOURCE)
                _, err = build.communicate(timeout=20)
            finally:
                if build.poll() is None:
                    build.kill()
                    build.communicate()
            self.assertEqual(build.returncode, 0, err)
            self.assertEqual(len(tmp.read(out)), 51102)

    def test_dump_of_a_file_that_is_not_a_table_fails(self):
        with Folder() as tmp:
            path = tmp.file("README", "This is not a food table.\n")
            for args in (["dump", path], ["dump", path, "--csv"]):
                with self.subTest(args=args):
                    self.assertEqual(run(NUTRDAT, *args),
                                     (1, "", f"nutrdat: {path}: not a food table: 26 bytes, a table "
                                             "is 51102 (501 foods of 102 bytes)\n"))

    def test_csv_fields_and_rows_are_bounded_and_read_as_a_stream(self):
        with Folder() as tmp:
            out = os.path.join(tmp.path, "out.dat")
            big_field = tmp.file("field.csv", SOURCE.splitlines()[0] + "\n1," + "X" * 50_000_000 + ",1" * 13 + "\n")
            many_rows = os.path.join(tmp.path, "rows.csv")
            with open(many_rows, "w") as f:
                f.write(SOURCE)
                row = "," + ",".join(["1"] * 13) + "\n"
                f.writelines(f"{n},FOOD {n}{row}" for n in range(502, 1_000_000))
            cases = [("/dev/zero", "nutrdat: /dev/zero: line 1: a field longer than 65536 bytes\n"),
                     (big_field, f"nutrdat: {big_field}: line 2: a field longer than 65536 bytes\n"),
                     (many_rows, f"nutrdat: {many_rows}: the source holds 999999 foods; a table holds"
                                 " 501: choose them with --select FILE or take the first with --first\n")]
            for source, error in cases:
                with self.subTest(source=os.path.basename(source)):
                    self.assertEqual(run_capped(NUTRDAT, "build", source, "-o", out, megabytes=128),
                                     (1, "", error))
            status, _, err = run_capped(NUTRDAT, "build", many_rows, "--first", "-o", out, megabytes=128)
            self.assertEqual(status, 0, err)


if __name__ == "__main__":
    unittest.main()
