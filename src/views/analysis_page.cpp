#include "views/analysis_page.h"

#include <algorithm>
#include <cstdio>

#include "console/frame_screens.h"
#include "data/amounts.h"
#include "data/nutrients.h"
#include "views/amount_fields.h"

namespace orbalix {
namespace {

constexpr int FOOD_ROW = 7;
constexpr int WEIGHT_ROW = 8;
constexpr int LABEL_COLUMN = 7;

// The row of nutrient k on both analysis pages.
constexpr int nutrient_row(int k) {
    return 8 + k;
}

// Where the longest name (50 bytes) ends when it follows a two-digit position.
constexpr int LAST_NAME_COLUMN = 74;

// The food line: " %d _______ " and then the name, each of its bytes one cell showing its
// glyph, so that a control byte in a name never moves the cursor. The field runs at least to
// column 74, so that a shorter name leaves nothing of a longer one behind; that is never
// fewer than the 47 columns the line's format pads a name to.
void write_food_line(Console& con, int position, std::string_view name) {
    char prefix[16];
    const int length = std::snprintf(prefix, sizeof prefix, " %d _______ ", position);
    move_cursor(con, 13, FOOD_ROW);
    if (length > 0) write_text(con, {prefix, static_cast<std::size_t>(length)});
    const int column = con.screen.cursor_column;
    const int width = std::max(static_cast<int>(name.size()), LAST_NAME_COLUMN + 1 - column);
    print_field(con, column, FOOD_ROW, width, name);
}

void write_weight_line(Console& con, int grams) {
    char text[24];
    const int length = std::snprintf(text, sizeof text, "     %5d g", grams);
    move_cursor(con, AMOUNT_COLUMN, WEIGHT_ROW);
    if (length > 0) write_text(con, {text, static_cast<std::size_t>(length)});
}

}  // namespace

void draw_analysis_frame(Console& con) {
    set_cursor_shape(con, HIDDEN_CURSOR_SHAPE);
    set_attribute(con, BLUE_ON_GREY_BLINK);
    clear_screen(con);

    draw_heading_box(con, 29, "ORBALIX  ANALYSIS");

    set_attribute(con, WHITE_ON_BLUE);
    for (int row = 6; row <= 22; ++row) print_field(con, 1, row, SCREEN_COLUMNS, "");
    // Cholesterol, on row 21, has no leader line.
    for (int row = FOOD_ROW; row <= 20; ++row)
        print_field(con, 12, row, 31, "_______________________________");

    set_attribute(con, YELLOW_ON_RED);
    print_field(con, LABEL_COLUMN, FOOD_ROW, 6, " Food ");
    print_field(con, LABEL_COLUMN, WEIGHT_ROW, 8, " Weight ");
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const std::string_view label = nutrient(k).screen_label;
        print_field(con, LABEL_COLUMN, nutrient_row(k), static_cast<int>(label.size()), label);
    }
    print_field(con, 17, 24, 46, " PgUp/PgDn - Scroll  Esc - Quit  Del - Delete ");
}

void write_entry_page(Session& session, int position) {
    Console& con = session.console;
    const MealEntry& entry = session.meal.slots[static_cast<std::size_t>(position)];
    const FoodRecord& food = session.foods[static_cast<std::size_t>(entry.food)];
    const float scale = scale_factor(entry.grams);

    set_attribute(con, WHITE_ON_BLUE);
    write_food_line(con, position, food.name());
    write_weight_line(con, entry.grams);
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const Nutrient& n = nutrient(k);
        if (n.switched_on_screen)
            show_amount(con, nutrient_row(k), single_amount(scale, food, k), n.entry_base,
                        n.entry_large);
        else
            show_grams(con, nutrient_row(k), exact_amount(scale, food, k));
    }
}

}  // namespace orbalix
