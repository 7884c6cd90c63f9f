"""Broken food tables, and names made of every byte, as a user meets them in a terminal."""

import os
import shlex
import struct
import unittest

from food_table_fixture import FOOD_COUNT, NAME_BYTES, RECORD_BYTES, VALUE_COUNT, write_food_table
from orbalix_e2e import OrbalixTestCase
from screens_e2e_test import check_main_frame
from tmux_harness import child_named, orbalix_binary, wait_for_exit

OPENING = " Error Opening NUTR.DAT - Press Any Key "
READING = " Error Reading NUTR.DAT - Press Any Key "
# Someone that permission bits apply to, for the unreadable table when the tests run as root.
NOBODY = "65534"


def no_table(path):
    pass


def empty_table(path):
    open(path, "wb").close()


def short_by_one_byte(path):
    write_food_table(os.path.dirname(path))
    os.truncate(path, FOOD_COUNT * RECORD_BYTES - 1)


def directory(path):
    os.mkdir(path)


def fifo_without_writer(path):
    os.mkfifo(path)


def unreadable_table(path):
    write_food_table(os.path.dirname(path))
    os.chmod(path, 0)


def huge_sparse_table(path):
    write_food_table(os.path.dirname(path))
    os.truncate(path, 2 * 1024 ** 3)


def glyph(byte):
    """The glyph a terminal shows for a code page 437 byte; 0xFF, the no-break space, is a
    blank there."""
    if byte == 0xFF:
        return " "
    if byte < 0x20:
        return "☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼"[byte - 1]
    return "⌂" if byte == 0x7F else bytes([byte]).decode("cp437")


class BrokenFoodTable(OrbalixTestCase):
    def start_at_shell(self, prefix=""):
        """Starts the program at the shell (prefix: a command that runs it) and returns its
        process id once the full screen is on."""
        self.term.run(f"{prefix} {shlex.quote(orbalix_binary())}".strip())
        pid = child_named(self.term.pane_pid(), "orbalix")
        self.term.wait_until(lambda s: self.term.alternate_screen(), "the full screen")
        return pid

    def check_message_then_one_key_ends_it(self, make, message, prefix=""):
        path = os.path.join(self.folder, "nutr.dat")
        if os.path.isdir(path):
            os.rmdir(path)
        elif os.path.lexists(path):
            os.unlink(path)
        make(path)
        pid = self.start_at_shell(prefix)
        shown = self.term.wait_for_text("Press Any Key")
        self.assertEqual(shown.text_at(5, 24, len(message)), message)
        self.term.send_keys("x")
        self.assertTrue(wait_for_exit(pid), "still running after one key")
        self.assert_terminal_given_back()

    def test_each_broken_table_gets_its_message(self):
        for make, message in ((no_table, OPENING), (empty_table, READING),
                              (short_by_one_byte, READING), (directory, OPENING),
                              (fifo_without_writer, OPENING)):
            with self.subTest(make.__name__):
                self.check_message_then_one_key_ends_it(make, message)

    def test_unreadable_table(self):
        # Root reads a file whatever its permission bits say: as root, the program runs as
        # the user nobody, in a folder that user may enter.
        prefix = ""
        if os.geteuid() == 0:
            os.chmod(self.folder, 0o755)
            prefix = f"setpriv --reuid={NOBODY} --regid={NOBODY} --clear-groups"
        self.check_message_then_one_key_ends_it(unreadable_table, OPENING, prefix)

    def test_huge_sparse_table_loads_its_first_records(self):
        huge_sparse_table(os.path.join(self.folder, "nutr.dat"))
        pid = self.start_at_shell()
        shown = self.wait_for_main_screen()
        self.assertEqual(shown.text_at(18, 11, 5), "APPLE")
        self.leave_with_f10()
        self.assertTrue(wait_for_exit(pid))
        self.assert_terminal_given_back()


class NamesOfEveryByte(OrbalixTestCase):
    # The list window shows 47 bytes of each name: bytes 0x01..0xFF, 47 to a name.
    SHOWN = 47

    def write_table(self):
        every_byte = bytes(range(1, 256))
        names = [every_byte[i:i + self.SHOWN] for i in range(0, len(every_byte), self.SHOWN)]
        names += [b"FILLER %03d" % n for n in range(len(names) + 1, FOOD_COUNT + 1)]
        with open(os.path.join(self.folder, "nutr.dat"), "wb") as out:
            for n, name in enumerate(names, start=1):
                out.write(name.ljust(NAME_BYTES, b"\0"))
                out.write(struct.pack(f"<{VALUE_COUNT}f", *[float(n)] * VALUE_COUNT))
        return names

    def test_show_as_glyphs_and_leave_the_screen_whole(self):
        names = self.write_table()
        self.start_orbalix(food_table=False)
        shown = self.wait_for_main_screen()
        for k, name in enumerate(names[:6]):
            expected = "".join(glyph(b) for b in name)
            self.assertEqual(shown.text_at(18, 11 + k, len(expected)), expected, f"row {11 + k}")
        check_main_frame(self, shown)
        self.term.send_keys("Down", "Down", "Down", "Down", "Down", "Down")  # each name in the field
        shown = self.term.wait_for_text("FILLER 007")
        check_main_frame(self, shown)
        self.leave_with_f10()
        self.assert_terminal_given_back()


if __name__ == "__main__":
    unittest.main()
