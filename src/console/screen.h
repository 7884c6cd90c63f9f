#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace orbalix {

inline constexpr int SCREEN_COLUMNS = 80;
inline constexpr int SCREEN_ROWS = 25;

// One character cell: a code page 437 byte and a PC text attribute byte.
struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// The 80x25 cell screen with its cursor, addressed by 1-based (column, row).
struct Screen {
    std::array<Cell, SCREEN_COLUMNS * SCREEN_ROWS> cells{};
    int cursor_column = 1;
    int cursor_row = 1;
    std::uint16_t cursor_shape = 0x0607;

    // The cell at (column, row); both must lie on the screen.
    [[nodiscard]] Cell& at(int column, int row) {
        return cells[static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + (column - 1))];
    }
    [[nodiscard]] const Cell& at(int column, int row) const {
        return cells[static_cast<std::size_t>((row - 1) * SCREEN_COLUMNS + (column - 1))];
    }

    // The glyphs of width cells from (column, row), as UTF-8.
    [[nodiscard]] std::string text_at(int column, int row, int width) const;

    // The raw code page 437 bytes of width cells from (column, row).
    [[nodiscard]] std::string bytes_at(int column, int row, int width) const;

    friend bool operator==(const Screen&, const Screen&) = default;
};

// True when the shape hides the cursor: bit 0x2000, or a start line below the end line.
[[nodiscard]] bool cursor_hidden(std::uint16_t shape);

}  // namespace orbalix
