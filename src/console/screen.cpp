/*
 * Copies runs of cells out as strings and tests a cursor shape.
 */
#include "console/screen.h"

#include "console/cp437.h"

namespace orbalix {

std::string Screen::text_at(int column, int row, int width) const {
    std::string text;
    // The run must end by column 80; past it, cells come from the next row.
    for (int c = column; c < column + width; ++c) text += cp437_to_utf8(at(c, row).character);
    return text;
}

std::string Screen::bytes_at(int column, int row, int width) const {
    std::string bytes;
    for (int c = column; c < column + width; ++c)
        bytes += static_cast<char>(at(c, row).character);
    return bytes;
}

bool cursor_hidden(std::uint16_t shape) {
    const int start = (shape >> 8) & 0x1F;
    const int end = shape & 0x1F;
    // 0x0607 gives 6 and 7: visible.
    return (shape & 0x2000) != 0 || start > end;
}

}  // namespace orbalix
