/*
 * Turns a code page 437 byte into the bytes that show it on the terminal, either as UTF-8 or,
 * without UTF-8, as one byte that is ASCII or belongs to the DEC line-drawing set. Blank bytes are
 * settled first, then the UTF-8 flag picks the path; the fallback path goes through the Unicode
 * code point and a table keyed by it. The result carries a flag for the character set, which
 * TerminalState must select before it writes the byte. Nothing here keeps state, so TerminalState
 * can work out its glyph table once in its constructor and only read it while drawing.
 */
#include "terminal_codec/terminal_glyphs.h"

#include <string_view>

#include "console/cp437.h"

namespace orbalix {
namespace {

// The stand-in for a glyph on a terminal without UTF-8: an ASCII character, or a character
// of the DEC special graphics set (where 'q' is a horizontal line).
struct Fallback {
    char32_t glyph;
    char shown;
    // Decides what shown means: 'a' with true is the shade drawn for 0x2592, while 'a' with false
    // is the plain letter standing in for 0x00E0.
    bool line_drawing;
};

// Double and mixed box lines become single ones: the DEC set has no others.
constexpr Fallback FALLBACKS[] = {
    // Box drawing.
    {0x2500, 'q', true}, {0x2550, 'q', true}, {0x2502, 'x', true}, {0x2551, 'x', true},
    {0x250C, 'l', true}, {0x2552, 'l', true}, {0x2553, 'l', true}, {0x2554, 'l', true},
    {0x2510, 'k', true}, {0x2555, 'k', true}, {0x2556, 'k', true}, {0x2557, 'k', true},
    {0x2514, 'm', true}, {0x2558, 'm', true}, {0x2559, 'm', true}, {0x255A, 'm', true},
    {0x2518, 'j', true}, {0x255B, 'j', true}, {0x255C, 'j', true}, {0x255D, 'j', true},
    {0x251C, 't', true}, {0x255E, 't', true}, {0x255F, 't', true}, {0x2560, 't', true},
    {0x2524, 'u', true}, {0x2561, 'u', true}, {0x2562, 'u', true}, {0x2563, 'u', true},
    {0x252C, 'w', true}, {0x2564, 'w', true}, {0x2565, 'w', true}, {0x2566, 'w', true},
    {0x2534, 'v', true}, {0x2567, 'v', true}, {0x2568, 'v', true}, {0x2569, 'v', true},
    {0x253C, 'n', true}, {0x256A, 'n', true}, {0x256B, 'n', true}, {0x256C, 'n', true},
    // The rest of the DEC set.
    {0x2591, 'a', true}, {0x2592, 'a', true}, {0x2593, 'a', true}, {0x2666, '`', true},
    {0x00B0, 'f', true}, {0x00B1, 'g', true}, {0x2264, 'y', true}, {0x2265, 'z', true},
    {0x03C0, '{', true}, {0x00A3, '}', true}, {0x2022, '~', true}, {0x2219, '~', true},
    {0x00B7, '~', true},
    // Control pictures and symbols.
    {0x263A, 'o', false}, {0x263B, 'o', false}, {0x2665, '*', false}, {0x2663, '*', false},
    {0x2660, '*', false}, {0x25D8, '#', false}, {0x25CB, 'o', false}, {0x25D9, '#', false},
    {0x263C, '*', false}, {0x25BA, '>', false}, {0x25C4, '<', false}, {0x2195, '|', false},
    {0x203C, '!', false}, {0x00B6, 'P', false}, {0x00A7, 'S', false}, {0x25AC, '-', false},
    {0x21A8, '|', false}, {0x2191, '^', false}, {0x2193, 'v', false}, {0x2192, '>', false},
    {0x2190, '<', false}, {0x221F, 'L', false}, {0x2194, '-', false}, {0x25B2, '^', false},
    {0x25BC, 'v', false}, {0x2302, '^', false},
    // Letters with marks lose them.
    {0x00C7, 'C', false}, {0x00FC, 'u', false}, {0x00E9, 'e', false}, {0x00E2, 'a', false},
    {0x00E4, 'a', false}, {0x00E0, 'a', false}, {0x00E5, 'a', false}, {0x00E7, 'c', false},
    {0x00EA, 'e', false}, {0x00EB, 'e', false}, {0x00E8, 'e', false}, {0x00EF, 'i', false},
    {0x00EE, 'i', false}, {0x00EC, 'i', false}, {0x00C4, 'A', false}, {0x00C5, 'A', false},
    {0x00C9, 'E', false}, {0x00E6, 'a', false}, {0x00C6, 'A', false}, {0x00F4, 'o', false},
    {0x00F6, 'o', false}, {0x00F2, 'o', false}, {0x00FB, 'u', false}, {0x00F9, 'u', false},
    {0x00FF, 'y', false}, {0x00D6, 'O', false}, {0x00DC, 'U', false}, {0x00A2, 'c', false},
    {0x00A5, 'Y', false}, {0x20A7, 'P', false}, {0x0192, 'f', false}, {0x00E1, 'a', false},
    {0x00ED, 'i', false}, {0x00F3, 'o', false}, {0x00FA, 'u', false}, {0x00F1, 'n', false},
    {0x00D1, 'N', false}, {0x00AA, 'a', false}, {0x00BA, 'o', false}, {0x2310, '-', false},
    {0x00AC, '-', false}, {0x00A1, '!', false}, {0x00AB, '<', false}, {0x00BB, '>', false},
    // Blocks, Greek and mathematics.
    {0x2588, '#', false}, {0x2584, '#', false}, {0x258C, '#', false}, {0x2590, '#', false},
    {0x2580, '#', false}, {0x25A0, '#', false}, {0x03B1, 'a', false}, {0x00DF, 'B', false},
    {0x03A3, 'E', false}, {0x03C3, 'o', false}, {0x00B5, 'u', false}, {0x03C4, 't', false},
    {0x03B4, 'd', false}, {0x03B5, 'e', false}, {0x2229, 'n', false}, {0x2261, '=', false},
    {0x00F7, '/', false}, {0x2248, '~', false}, {0x221A, 'v', false}, {0x207F, 'n', false},
    {0x00B2, '2', false}, {0x00A0, ' ', false},
};

// Starts from '?' and overwrites it only on a match, so a code point that is not in the table,
// such as 0x00BF, still gives one printable byte.
TerminalGlyph ascii_glyph(char32_t u) {
    TerminalGlyph glyph;
    glyph.length = 1;
    glyph.bytes[0] = '?';
    // Printable ASCII stands for itself and skips the table. 0x7F is left out because it is the
    // DEL control character.
    if (u >= 0x20 && u < 0x7F) {
        glyph.bytes[0] = static_cast<char>(u);
        return glyph;
    }
    // The first entry for a code point wins, so a second one further down would have no effect.
    // For 0x2554 the scan stops at 'l' with line_drawing set.
    for (const Fallback& f : FALLBACKS) {
        if (f.glyph != u) continue;
        glyph.bytes[0] = f.shown;
        glyph.line_drawing = f.line_drawing;
        break;
    }
    return glyph;
}

}  // namespace

TerminalGlyph terminal_glyph(std::uint8_t b, bool utf8) {
    // Must come before both conversions: it keeps 0x00 from going out as a NUL, and 0xFF from
    // becoming the two-byte no-break space in UTF-8.
    if (blank_glyph(b)) return ascii_glyph(U' ');
    if (!utf8) return ascii_glyph(cp437_to_unicode(b));
    const std::string_view encoded = cp437_to_utf8(b);
    TerminalGlyph glyph;
    // Code page 437 characters need at most three bytes in UTF-8, for example E2 94 80 for 0x2500,
    // so the length stays within bytes. line_drawing keeps its default of false, since UTF-8
    // glyphs are written with G0 set to ASCII.
    glyph.length = static_cast<std::uint8_t>(encoded.size());
    for (std::size_t i = 0; i < encoded.size() && i < glyph.bytes.size(); ++i)
        glyph.bytes[i] = encoded[i];
    return glyph;
}

}  // namespace orbalix
