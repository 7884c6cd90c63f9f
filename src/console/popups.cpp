/*
 * Opens windows over the current screen, waits for an accepted key and takes the window away
 * again. confirm_action and show_help copy the rows they cover into a SavedRows before drawing and
 * put them back afterwards; ask_about_fault saves nothing and blanks its line instead. The saved
 * rows hold neither the cursor nor current_attribute, so each function leaves a fixed attribute
 * for its caller.
 */
#include "console/popups.h"

#include <array>
#include <cstdint>

#include "console/cp437.h"

namespace orbalix {
namespace {

// A copy of whole screen rows, held on the stack while a pop-up is open.
template <int TOP, int BOTTOM>
class SavedRows {
public:
    // The copy is taken on construction, so the object must be declared before the first drawing
    // call. Putting it back is an explicit call: when InputClosed leaves the key wait, the window
    // stays on the screen.
    explicit SavedRows(Console& con) : con_(con) { save_screen_rect(con_, 1, TOP, 80, BOTTOM, cells_); }
    void restore() { restore_screen_rect(con_, 1, TOP, 80, BOTTOM, cells_); }

private:
    Console& con_;
    std::array<std::uint8_t, SCREEN_COLUMNS * (BOTTOM - TOP + 1) * 2> cells_{};
};

void draw_shadow(Console& con, int right_column, int first_row, int last_row, int strip_column,
                 int strip_width) {
    // The last row is left to the strip, which reaches the right column itself: in confirm_action
    // 27 + 28 - 1 is 54.
    for (int row = first_row; row < last_row; ++row) put_cell(con, right_column, row, WHITE_ON_BLACK, ' ');
    set_attribute(con, WHITE_ON_BLACK);
    print_field(con, strip_column, last_row, strip_width, "");
}

}  // namespace

bool confirm_action(Console& con, std::string_view label) {
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    SavedRows<13, 16> saved(con);
    set_attribute(con, YELLOW_ON_RED);
    print_field(con, 25, 13, 29, "┌───────────────────────────┐"_cp437);
    print_field(con, 25, 14, 29, "│        : Sure (Y/N) ?     │"_cp437);
    print_field(con, 25, 15, 29, "└───────────────────────────┘"_cp437);
    // The label fills columns 27 to 32, in the blanks before the colon at column 34.
    print_field(con, 27, 14, 6, label);
    draw_shadow(con, 54, 14, 16, 27, 28);
    beep(con, CONFIRMATION_CUE);

    KeyCode key = 0;
    do {
        key = read_key(con);
    } while (key != 'Y' && key != 'y' && key != 'N' && key != 'n');

    saved.restore();
    set_attribute(con, WHITE_ON_BLUE);
    return key == 'Y' || key == 'y';
}

std::uint8_t ask_about_fault(Console& con, std::string_view message, std::string_view answers) {
    constexpr int ROW = FAULT_PROMPT_ROW;
    const int width = static_cast<int>(message.size());
    // Eleven characters start at 39 - 5 = 34 and end at 44. A message may have at most 78
    // characters, or the column falls below 1.
    const int column = 39 - (width - 1) / 2;
    beep(con, ERROR_CUE);
    set_attribute(con, WHITE_ON_RED);
    print_field(con, column, ROW, width, message);
    std::uint8_t answer = upper_key(read_char(con));
    // The key is upper-cased before the search, so answers must hold capitals. With answers given,
    // a key without a character is refused; with none, the first key ends the wait.
    while (!answers.empty() && (answer == 0 || answers.find(static_cast<char>(answer)) == std::string_view::npos))
        answer = upper_key(read_char(con));
    set_attribute(con, WHITE_ON_GREY_BLINK);
    print_field(con, column, ROW, width, "");
    return answer;
}

void show_help(Console& con) {
    SavedRows<5, 18> saved(con);
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    set_attribute(con, WHITE_ON_MAGENTA);
    print_field(con, 10, 5, 41, "╔═══════════════════════════════════════╗"_cp437);
    for (int row = 6; row <= 16; ++row)
        print_field(con, 10, row, 41, "║                                       ║"_cp437);
    print_field(con, 10, 17, 41, "╚═════════════ Esc To Exit ═════════════╝"_cp437);
    draw_shadow(con, 51, 6, 18, 14, 38);

    struct Line {
        int row, column;
        std::string_view text;
    };
    static constexpr Line LINES[] = {
        {7, 12, "  H E L P  "},
        {9, 14, "Esc - Clear Input(s) & Re-Enter."},
        {10, 14, "↑↓  - Scroll Through Foods."_cp437},
        {11, 14, "◄─┘ - Select."_cp437},
        {12, 14, "F3  - Displays Nutritional Analysis."},
        {13, 14, "F5  - Prints Nutritional Analysis."},
        {14, 14, "F8  - Clears All Entries."},
        {15, 14, "F10 - Exits Program."},
    };
    // draw_shadow left the attribute at 0x0F, so the window's colour is set again for the text.
    set_attribute(con, WHITE_ON_MAGENTA);
    for (const Line& line : LINES)
        print_field(con, line.column, line.row, static_cast<int>(line.text.size()), line.text);

    while (read_char(con) != KEY_ESC) {
    }
    set_attribute(con, WHITE_ON_BLACK);
    saved.restore();
}

}  // namespace orbalix
