/*
 * Checks the window of seven food names in rows 11 to 17 of the main screen. Each case draws the
 * list from a given first food and reads the cells back from the console's screen in memory.
 */
#include "entry/food_list.h"

#include <gtest/gtest.h>

#include "console/frame_screens.h"
#include "entry/selector_screen.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// Each test gets a fresh screen with the frame already drawn, because draw_food_list fills only
// the inside of the window.
class FoodList : public testing::Test {
protected:
    FoodList() {
        session.foods = selector_foods();
        set_attribute(session.console, 0x0F);
        draw_main_screen(session.console);
    }
    ScriptedPlatform platform;
    // Members are built in the order they are declared, so platform must stay above session, which
    // is constructed from it.
    Session session{platform};
};

TEST_F(FoodList, ShowsSevenFoodsWithTheFirstOnTheBar) {
    draw_food_list(session, 9);
    // A row shows 47 cells of a name from column 18, so the 50-byte name of food 11 is cut after
    // REHEA.
    EXPECT_TRUE(rows_match(
        session.console.screen, 11,
        {
            "         ║       CHEESE                                              ║          ",
            "         ║       CHEESE, Cheddar                                     ║          ",
            "         ║       CURRY, CHICKEN, WITH RICE AND VEGETABLES, REHEA     ║          ",
            "         ║       100% BRAN                                           ║          ",
            "         ║       FILLER 013                                          ║          ",
            "         ║       FILLER 014                                          ║          ",
            "         ║       FILLER 015                                          ║          ",
        }));
    EXPECT_TRUE(list_shows(session.console.screen, session.foods, 9));
    EXPECT_EQ(session.console.current_attribute, 0x1F);
    EXPECT_TRUE(cursor_hidden(session.console.screen.cursor_shape));
}

TEST_F(FoodList, RowsPastTheLastFoodAreBlank) {
    // From food 496 six names remain and only row 17 is blank; from 501 just one remains, and rows
    // 12 to 17 are blank.
    for (const int first : {496, 501}) {
        draw_food_list(session, 1);  // rows full of names first, so blanking shows
        draw_food_list(session, first);
        EXPECT_TRUE(list_shows(session.console.screen, session.foods, first)) << first;
        EXPECT_EQ(session.console.screen.text_at(18, 11, 10), "FILLER " + std::to_string(first));
        EXPECT_EQ(session.console.screen.text_at(18, 17, 47), std::string(47, ' ')) << first;
    }
    EXPECT_EQ(session.console.screen.text_at(18, 12, 47), std::string(47, ' '));
}

TEST_F(FoodList, NamesAreShownAsStoredUpToTheirZeroByte) {
    // Control bytes show as their glyphs; what follows the zero byte in the field is never shown.
    session.foods[1].set_name(
        std::string_view("A\x07"
                         "B\rC\0HIDDEN",
                         11));
    // The name is set in foods[1], which is food 1, so it appears in the first row of the window.
    draw_food_list(session, 1);
    EXPECT_EQ(session.console.screen.text_at(18, 11, 8), "A•B♪C   ");
}

}  // namespace
}  // namespace orbalix
