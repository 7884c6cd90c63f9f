#!/usr/bin/env python3
"""Checks that every include between the rooms of src/ points down the house.

A room is a folder of src/. Each one may include its own headers and those named in
ALLOWED below; any other include of a project header (one whose path begins with a room's
name, or one that climbs out with "..") is reported with its file and line, and the exit
status is 1. A folder of src/ that has no row in the table is reported too, so a new room
cannot slip past the check. The rooms of NO_IO_ROOMS may in addition include no system
header that does I/O. docs/architecture.md explains the rooms and shows the same table.

Usage: check_includes.py [SRC_FOLDER]   (default: the src/ beside this script's folder)
"""

import re
import sys
from pathlib import Path

# What each room may include besides itself: whole rooms ("console") or single headers
# ("platform/renderer.h"). A key may also be one file ("app/main.cpp"): its entry adds to
# its room's. Lists are not transitive: write every room that may be reached directly.
ALLOWED = {
    # Food names are code page 437 text; the code page is the one thing data takes from console.
    "data": ["console/cp437.h"],
    "console": [],
    "session": ["console", "data"],
    "entry": ["session", "console", "data"],
    "views": ["session", "console", "data"],
    "report": ["session", "console", "data"],
    "app": ["entry", "views", "report", "session", "console", "data"],
    # main() alone picks the real backends.
    "app/main.cpp": ["terminal", "printer", "terminal_codec", "file_storage"],
    # The clock and the sleep that resumes after signals.
    "clock": [],
    # The terminal layer that does no I/O, shared by the terminal and the browser backends.
    "terminal_codec": ["console"],
    # The real terminal and the printer port: linked only into the executable.
    "terminal": ["terminal_codec", "clock", "console"],
    "printer": ["clock", "console", "file_storage/quiet_write.h"],
    # Files kept on disk, written durably: linked only into the executables. The meal file is
    # one backend of the console's meal storage.
    "file_storage": ["console/meal_storage.h"],
    # The browser backend.
    "web_platform": ["terminal_codec", "clock", "console"],
    # The browser's main() starts the program as app/main.cpp does.
    "web_platform/web_main.cpp": ["app", "session", "data"],
    # The meal a page keeps: the meal file's text and CSV made as the terminal program does.
    "web_platform/web_meal_storage.h": ["data"],
    "web_platform/web_meal_storage.cpp": ["data", "report"],
}

# Rooms that do no I/O, so that every backend (the browser's too) can link them: they include
# none of IO_HEADERS, each a header or, ending in "/", every header of a folder.
NO_IO_ROOMS = ["terminal_codec"]
IO_HEADERS = ["unistd.h", "termios.h", "fcntl.h", "poll.h", "term.h", "sys/", "linux/"]

SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')


def allowed_for(relative_file: str) -> list[str]:
    room = relative_file.split("/", 1)[0]
    return [room] + ALLOWED.get(room, []) + ALLOWED.get(relative_file, [])


def permits(allowed: list[str], target: str) -> bool:
    return any(target == entry or target.startswith(entry + "/") for entry in allowed)


def does_io(target: str) -> bool:
    return any(target.startswith(header) if header.endswith("/") else target == header
               for header in IO_HEADERS)


def check(src: Path) -> list[str]:
    rooms = sorted(p.name for p in src.iterdir() if p.is_dir())
    problems = [f"{room}/: a room with no row in the include table of {Path(__file__).name}"
                for room in rooms if room not in ALLOWED]
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        relative = path.relative_to(src).as_posix()
        if "/" not in relative:
            continue  # a file at the top of src/ belongs to no room
        allowed = allowed_for(relative)
        room = relative.split("/", 1)[0]
        for number, line in enumerate(path.read_text(errors="replace").splitlines(), 1):
            found = INCLUDE.match(line)
            if not found:
                continue
            # "./views/x.h" and "views//x.h" reach the same header as "views/x.h".
            target = "/".join(part for part in found.group(1).split("/") if part not in ("", "."))
            if ".." in target.split("/"):
                problems.append(f"{relative}:{number}: {target} climbs out of its room's path")
            elif target.split("/", 1)[0] in rooms and not permits(allowed, target):
                problems.append(f"{relative}:{number}: {target} is not below {room}/")
            elif room in NO_IO_ROOMS and does_io(target):
                problems.append(f"{relative}:{number}: {target} does I/O, which {room}/ does not")
    return problems


def main() -> int:
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parents[1] / "src"
    problems = check(src)
    for problem in problems:
        print(problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
