"""The text of a PDF that a print queue made, page by page, as `pdftotext -layout` reads it.

The system's text filter embeds its TrueType font without a ToUnicode map, so pdftotext
hands back glyph numbers in place of characters. Where that is so, each glyph number is
turned back into the character it draws through the cmap table of the font the PDF itself
embeds, limited to the characters the test expects, so that no guess is involved. A glyph
whose number pdftotext takes for white space (a tab, a line or page end, a blank) cannot be
read back that way: such characters are named, for the test to take as blanks."""

import re
import struct
import subprocess
import zlib

# What pdftotext writes of its own: line ends and the blanks of its layout.
_LAYOUT = {"\n", " "}
# Glyph numbers that pdftotext reads as white space.
_TAKEN_AS_SPACE = {9, 10, 11, 12, 13, 32}


def page_count(pdf):
    info = subprocess.run(["pdfinfo", str(pdf)], capture_output=True, text=True, check=True)
    return int(re.search(r"^Pages:\s+(\d+)", info.stdout, re.M).group(1))


def _raw_page_text(pdf, page):
    found = subprocess.run(["pdftotext", "-layout", "-f", str(page), "-l", str(page), str(pdf),
                            "-"], capture_output=True, check=True).stdout.decode("utf-8")
    return found.removesuffix("\f")


def _streams(data):
    for start in re.finditer(rb"stream\r?\n", data):
        body = data[start.end():data.find(b"endstream", start.end())]
        try:
            yield zlib.decompress(body)
        except zlib.error:
            yield body


def _truetype_fonts(data):
    return [s for s in _streams(data) if s[:4] in (b"\x00\x01\x00\x00", b"true")]


def _cmap(font):
    """The font's character to glyph map, from its Unicode cmap subtable (format 4 or 12)."""
    tables = {font[12 + 16 * i:16 + 16 * i]: struct.unpack(">I", font[20 + 16 * i:24 + 16 * i])[0]
              for i in range(struct.unpack(">H", font[4:6])[0])}
    cmap = tables[b"cmap"]
    subtables = {}
    for i in range(struct.unpack(">H", font[cmap + 2:cmap + 4])[0]):
        platform, encoding, offset = struct.unpack(">HHI", font[cmap + 4 + 8 * i:cmap + 12 + 8 * i])
        subtables[(platform, encoding)] = cmap + offset
    start = subtables.get((3, 10)) or subtables.get((0, 4)) or subtables.get((3, 1)) or \
        subtables[(0, 3)]
    glyphs = {}
    if struct.unpack(">H", font[start:start + 2])[0] == 12:
        for i in range(struct.unpack(">I", font[start + 12:start + 16])[0]):
            first, last, glyph = struct.unpack(">III", font[start + 16 + 12 * i:start + 28 + 12 * i])
            glyphs.update({c: glyph + c - first for c in range(first, last + 1)})
        return glyphs
    segments = struct.unpack(">H", font[start + 6:start + 8])[0] // 2
    def column(k):
        at = start + 14 + 2 * segments * k + (2 if k else 0)
        return struct.unpack(f">{segments}H", font[at:at + 2 * segments])
    ends, starts, deltas, offsets = column(0), column(1), column(2), column(3)
    offsets_at = start + 16 + 6 * segments
    for s in range(segments):
        for c in range(starts[s], ends[s] + 1):
            if offsets[s] == 0:
                glyph = (c + deltas[s]) & 0xFFFF
            else:
                at = offsets_at + 2 * s + offsets[s] + 2 * (c - starts[s])
                glyph = struct.unpack(">H", font[at:at + 2])[0]
                glyph = (glyph + deltas[s]) & 0xFFFF if glyph else 0
            glyphs[c] = glyph
    return glyphs


def page_texts(pdf, expected_characters):
    """Every page's text, and the characters that cannot be read back from this PDF.
    expected_characters: all the characters the PDF may show."""
    data = pdf.read_bytes()
    pages = [_raw_page_text(pdf, page) for page in range(1, page_count(pdf) + 1)]
    if b"/ToUnicode" in data:
        return pages, set()
    fonts = _truetype_fonts(data)
    if len(fonts) != 1:
        raise AssertionError(f"{len(fonts)} embedded TrueType fonts and no ToUnicode map")
    glyphs = _cmap(fonts[0])
    by_glyph, unreadable = {}, set()
    for c in set(expected_characters) - {"\n", "\f"}:
        if ord(c) not in glyphs:
            raise AssertionError(f"the PDF's font has no glyph for {c!r}")
        glyph = glyphs[ord(c)]
        if glyph in _TAKEN_AS_SPACE and c != " ":
            unreadable.add(c)
        elif by_glyph.setdefault(chr(glyph), c) != c:
            raise AssertionError(f"{c!r} and {by_glyph[chr(glyph)]!r} share a glyph")
    return ["".join(by_glyph.get(c, c if c in _LAYOUT else "\N{REPLACEMENT CHARACTER}")
                    for c in page) for page in pages], unreadable
