/*
 * Draws the title screen and the main screen, each from back to front: a grey clear, then the
 * boxes with their shadows, then any text on top. Colours travel through current_attribute, which
 * print_field reads and blank_strip changes, so the attribute is set again after a shadow before
 * more coloured text follows. The order of the calls also decides which attribute a screen leaves
 * behind.
 */
#include "console/frame_screens.h"

#include <array>

#include "console/cp437.h"

namespace orbalix {
namespace {

// A strip of shadow blanks: print_field fills an empty text with blanks.
void blank_strip(Console& con, int column, int row, int width) {
    set_attribute(con, WHITE_ON_BLACK);
    print_field(con, column, row, width, "");
}

// Unlike blank_strip, this leaves current_attribute alone, because put_cell carries its own
// attribute.
void shadow_column(Console& con, int column, int first_row, int last_row) {
    for (int row = first_row; row <= last_row; ++row)
        put_cell(con, column, row, WHITE_ON_BLACK, ' ');
}

// The title box's notice row: the notice centred in 32 cells, the odd blank on the right.
constexpr std::array<char, 34> notice_row() {
    std::array<char, 34> row{};
    row.fill(' ');
    row[0] = row[33] = static_cast<char>(0xBA);  // ║
    // The 27 characters of the notice leave 5 blanks: left is 1 + 5 / 2 = 3, so 2 blanks stand
    // before the text and 3 after it.
    const std::size_t left = 1 + (32 - MAKER_NOTICE.size()) / 2;
    for (std::size_t i = 0; i < MAKER_NOTICE.size(); ++i) row[left + i] = MAKER_NOTICE[i];
    return row;
}

// Evaluated at compile time, so a notice longer than 32 characters stops the build with an index
// out of range.
constexpr std::array<char, 34> NOTICE_ROW = notice_row();

void clear_to_grey(Console& con) {
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    // Only the low three bits of 15 count, giving background 7. This must come before
    // clear_screen, which fills the cells with current_attribute.
    set_background(con, 15);
    clear_screen(con);
}

}  // namespace

void draw_heading_box(Console& con, int inner_width, std::string_view title) {
    const auto width = static_cast<std::size_t>(inner_width);
    std::array<char, SCREEN_COLUMNS> row{};
    // One row of the box: its two corners or sides, filled between them, text centred.
    const auto draw_row = [&](int screen_row, char left, char fill, char right,
                              std::string_view text) {
        row.fill(fill);
        row[0] = left;
        row[width + 1] = right;
        // The title must not be longer than inner_width, as the unsigned subtraction would wrap.
        // "ORBALIX" in 28 cells gets 21 / 2 = 10 blanks on the left and 11 on the right.
        text.copy(row.data() + 1 + (width - text.size()) / 2, text.size());
        print_field(con, 25, screen_row, inner_width + 2, {row.data(), width + 2});
    };
    set_attribute(con, YELLOW_ON_RED);
    draw_row(2, '\xDA', '\xC4', '\xBF', {});  // ┌─┐
    draw_row(3, '\xB3', ' ', '\xB3', title);  // │ │
    draw_row(4, '\xC0', '\xC4', '\xD9', {});  // └─┘
}

void draw_title_screen(Console& con) {
    clear_to_grey(con);
    set_attribute(con, YELLOW_ON_RED);
    print_field(con, 23, 3, 34, "╔════════════════════════════════╗"_cp437);
    print_field(con, 23, 4, 34, "║            ORBALIX             ║"_cp437);
    print_field(con, 23, 5, 34, "║                                ║"_cp437);
    print_field(con, 23, 6, 34, {NOTICE_ROW.data(), NOTICE_ROW.size()});
    print_field(con, 23, 7, 34, "║                                ║"_cp437);
    print_field(con, 23, 8, 34, "║          Version 1.0           ║"_cp437);
    print_field(con, 23, 9, 34, "╚════════════════════════════════╝"_cp437);
    // The box covers columns 23 to 56, so its shadow stands in column 57, one row lower than the
    // box; the strip below runs from column 27 to 57 and closes the corner.
    shadow_column(con, 57, 4, 9);
    blank_strip(con, 27, 10, 31);

    set_attribute(con, WHITE_ON_BLUE);
    print_field(con, 25, 19, 29, "┌───────────────────────────┐"_cp437);
    print_field(con, 25, 20, 29, "│                           │"_cp437);
    print_field(con, 25, 21, 29, "└───────────────────────────┘"_cp437);
    set_attribute(con, BLINKING_WHITE_ON_BLUE);
    print_field(con, 28, 20, 23, " Loading Data File ... ");
    shadow_column(con, 54, 20, 21);
    // Being last, this strip leaves current_attribute at 0x0F, as the header promises.
    blank_strip(con, 27, 22, 28);
}

void draw_main_screen(Console& con) {
    clear_to_grey(con);
    draw_heading_box(con, 28, "ORBALIX");

    set_attribute(con, WHITE_ON_BLUE);
    print_field(con, 10, 7, 61,
                "╔═══════════════════════════════════════════════════════════╗"_cp437);
    for (int row = 8; row <= 18; ++row)
        print_field(con, 10, row, 61,
                    "║                                                           ║"_cp437);
    print_field(con, 10, 19, 61,
                "╚═══════════════════════════════════════════════════════════╝"_cp437);
    // The box ends at column 70 and row 19. Column and strip meet at (71, 20), since 14 + 58 - 1
    // is 71; a change to the box's size has to move both.
    shadow_column(con, 71, 8, 20);
    blank_strip(con, 14, 20, 58);

    set_attribute(con, YELLOW_ON_RED);
    print_field(con, 4, 24, 11, " F1 - Help ");
    print_field(con, 19, 24, 14, " F3 - Display ");
    print_field(con, 36, 24, 12, " F5 - Print ");
    print_field(con, 51, 24, 12, " F8 - Clear ");
    print_field(con, 66, 24, 12, " F10 - Exit ");
}

}  // namespace orbalix
