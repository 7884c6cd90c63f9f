#!/usr/bin/env python3
"""docs/architecture.md shows the include table of scripts/check_includes.py, row for row."""

import importlib.util
import re
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
HEADER = "| Room | Library | May include (besides itself) |"
NAMES = re.compile(r"`([^`]+)`")


def load_check():
    spec = importlib.util.spec_from_file_location("check_includes", ROOT / "scripts" / "check_includes.py")
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def table_in(markdown: str) -> dict[str, list[str]]:
    """The rooms table of the document: each room or file of a row's first cell with the rooms
    and headers named in its third; a room is written with its "/" (`console/`)."""
    lines = markdown.splitlines()
    start = lines.index(HEADER) + 2  # past the header and its rule
    table = {}
    for line in lines[start:]:
        if not line.startswith("|"):
            break
        cells = [cell.strip() for cell in line.strip("|").split("|")]
        keys = [name.rstrip("/") for name in NAMES.findall(cells[0])]
        entries = [name.rstrip("/") for name in NAMES.findall(cells[2])]
        for key in keys:
            table[key] = entries
    return table


class ArchitectureTable(unittest.TestCase):
    def test_the_document_shows_the_checked_table(self):
        allowed = {room: sorted(entries) for room, entries in load_check().ALLOWED.items()}
        shown = {room: sorted(entries) for room, entries in
                 table_in((ROOT / "docs" / "architecture.md").read_text()).items()}
        for room in sorted(allowed.keys() | shown.keys()):
            with self.subTest(room=room):
                self.assertEqual(shown.get(room), allowed.get(room),
                                 f"{room}: docs/architecture.md shows {shown.get(room)}, "
                                 f"scripts/check_includes.py has {allowed.get(room)}")

    def test_the_reading_of_the_table_sees_a_difference(self):
        markdown = "\n".join([HEADER, "| --- | --- | --- |",
                              "| `entry/`, `views/` | x | `session/`, `console/cp437.h`: why |",
                              "| `console/` | x | nothing |", "", "| `data/` | x | `app/` |"])
        self.assertEqual(table_in(markdown), {"entry": ["session", "console/cp437.h"],
                                              "views": ["session", "console/cp437.h"],
                                              "console": []})


if __name__ == "__main__":
    unittest.main(verbosity=2)
