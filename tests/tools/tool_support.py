"""What the tool tests share: the programs under test, running them, and food records."""
import os
import struct
import subprocess
import tempfile

NUTRDAT = os.environ["NUTRDAT"]
ORBALIX = os.environ["ORBALIX"]
DATA = os.environ["DATA"]

FOOD_COUNT = 501
KEYS = ["protein", "fat", "carbohydrate", "water", "calcium", "iron", "sodium", "vitamin_a",
        "thiamin", "riboflavin", "niacin", "vitamin_c", "cholesterol"]


def run(*args, cwd=None):
    """Runs a program; returns (status, stdout, stderr) as text."""
    done = subprocess.run([str(a) for a in args], capture_output=True, cwd=cwd)
    return done.returncode, done.stdout.decode("utf-8"), done.stderr.decode("utf-8")


def record(name, values=None):
    """One 102-byte record: name bytes (cut or zero-filled to 50) and 13 singles."""
    values = values if values is not None else [1.0] * 13
    return name[:50].ljust(50, b"\0") + struct.pack("<13f", *values)


def sound_table():
    """501 distinct, sorted, upper-case foods with harmless values."""
    return b"".join(record(b"FOOD %03d" % n) for n in range(1, FOOD_COUNT + 1))


def with_record(table, n, rec):
    """The table with food n (1-based) replaced."""
    at = (n - 1) * 102
    return table[:at] + rec + table[at + 102:]


def csv_text(foods):
    """A source in the dump's own columns: foods are (name, [13 values]) pairs."""
    lines = ["number,name," + ",".join(KEYS)]
    for i, (name, values) in enumerate(foods, 1):
        lines.append(f"{i},{name}," + ",".join(str(v) for v in values))
    return "\n".join(lines) + "\n"


class Folder:
    """A temporary folder that files are written into by name."""

    def __enter__(self):
        self._dir = tempfile.TemporaryDirectory()
        self.path = self._dir.name
        return self

    def __exit__(self, *exc):
        self._dir.cleanup()

    def file(self, name, content):
        path = os.path.join(self.path, name)
        with open(path, "wb" if isinstance(content, bytes) else "w", encoding=None if isinstance(content, bytes) else "utf-8") as f:
            f.write(content)
        return path

    def read(self, name):
        with open(os.path.join(self.path, name), "rb") as f:
            return f.read()
