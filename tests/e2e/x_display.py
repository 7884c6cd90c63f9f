"""A private virtual X server for end-to-end tests, and what it shows read back as pixels.

    with VirtualDisplay() as display:
        subprocess.Popen(["xterm"], env=display.env())
        picture = display.screenshot()
        picture.pixel(10, 20)  # (red, green, blue)

Xvfb picks a free display number itself (-displayfd) and admits only clients that hold this
server's own random cookie. Its screen is kept in a file in the XWD format (-fbdir), so a
screenshot is a read of that file and needs no other program.
"""

import os
import secrets
import select
import struct
import subprocess
import tempfile
import zlib
from pathlib import Path

SCREEN_WIDTH, SCREEN_HEIGHT = 1024, 768
START_TIMEOUT = 10.0
XWD_HEADER = struct.Struct(">25I")
XWD_COLOUR_BYTES = 12
FAMILY_WILD = 0xFFFF


def stop_process(process):
    """Ends a child that is still running: SIGTERM, then SIGKILL after 5 s."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def _counted(data):
    return struct.pack(">H", len(data)) + data


def write_cookie_file(path, cookie):
    """An authority file whose one entry holds cookie for every display of every host."""
    entry = (struct.pack(">H", FAMILY_WILD) + _counted(b"") + _counted(b"") +
             _counted(b"MIT-MAGIC-COOKIE-1") + _counted(cookie))
    Path(path).write_bytes(entry)


class Picture:
    """A screenshot: 24-bit pixels read from an XWD dump."""

    def __init__(self, data):
        fields = XWD_HEADER.unpack_from(data)
        header_size, width, height = fields[0], fields[4], fields[5]
        bits_per_pixel, self.bytes_per_line, colours = fields[11], fields[12], fields[19]
        if bits_per_pixel != 32 or fields[7] != 0:  # 32 bits a pixel, least significant first
            raise ValueError(f"unexpected XWD layout: {bits_per_pixel} bits, order {fields[7]}")
        self.width, self.height = width, height
        start = header_size + colours * XWD_COLOUR_BYTES
        self.pixels = data[start:start + self.bytes_per_line * height]

    def pixel(self, x, y):
        """(red, green, blue) of the pixel at (x, y) from the top left."""
        at = y * self.bytes_per_line + 4 * x
        blue, green, red = self.pixels[at:at + 3]
        return red, green, blue

    def colours_in(self, left, top, width, height):
        """How often each (red, green, blue) occurs in the rectangle."""
        counts = {}
        for y in range(top, top + height):
            for x in range(left, left + width):
                colour = self.pixel(x, y)
                counts[colour] = counts.get(colour, 0) + 1
        return counts

    def save_png(self, path, width=None, height=None):
        """Writes the top left width x height pixels as a PNG, to be looked at."""
        width, height = width or self.width, height or self.height
        rows = bytearray()
        for y in range(height):
            rows.append(0)  # no filter
            line = self.pixels[y * self.bytes_per_line:y * self.bytes_per_line + 4 * width]
            for x in range(width):
                blue, green, red = line[4 * x:4 * x + 3]
                rows += bytes((red, green, blue))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))

        header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)  # 8-bit RGB
        Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                               chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


class VirtualDisplay:
    """Xvfb on a display number of its own choosing; a context manager that stops it."""

    def __init__(self):
        self.folder = tempfile.TemporaryDirectory(prefix="orbalix-xvfb-")
        self.cookie_file = os.path.join(self.folder.name, "cookie")
        write_cookie_file(self.cookie_file, secrets.token_bytes(16))
        self.screen_file = os.path.join(self.folder.name, "Xvfb_screen0")
        ready, told = os.pipe()
        try:
            with open(os.path.join(self.folder.name, "xvfb.log"), "w") as log:
                self.server = subprocess.Popen(
                    ["Xvfb", "-displayfd", str(told), "-auth", self.cookie_file,
                     "-nolisten", "tcp", "-nocursor", "-fbdir", self.folder.name,
                     "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24"],
                    pass_fds=[told], stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                    stderr=log)
        finally:
            os.close(told)
        try:
            self.number = self._read_display_number(ready)
        except BaseException:
            self.close()
            raise
        finally:
            os.close(ready)

    def _read_display_number(self, ready):
        """Xvfb writes its display number once it accepts clients."""
        told = b""
        while not told.endswith(b"\n"):
            if not select.select([ready], [], [], START_TIMEOUT)[0]:
                raise RuntimeError(f"Xvfb did not start within {START_TIMEOUT} s: {self.log()}")
            part = os.read(ready, 16)
            if not part:
                raise RuntimeError(f"Xvfb ended at its start: {self.log()}")
            told += part
        return int(told)

    def log(self):
        return Path(self.folder.name, "xvfb.log").read_text(errors="replace").strip()

    def env(self, **extra):
        """The environment of a client of this server: the display and its cookie, a home of
        its own (so that no user's X resources are read), and extra."""
        env = {key: value for key, value in os.environ.items()
               if key not in ("XENVIRONMENT", "XAPPLRESDIR", "XUSERFILESEARCHPATH")}
        env.update(DISPLAY=f":{self.number}", XAUTHORITY=self.cookie_file,
                   HOME=self.folder.name, **extra)
        return env

    def screenshot(self):
        return Picture(Path(self.screen_file).read_bytes())

    def close(self):
        stop_process(self.server)
        self.folder.cleanup()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
