/*
 * Fills a meal to capacity with one food, draws the totals page on a scripted platform, and reads
 * the amounts back from the one captured frame, checking that the meal itself is left as it was.
 */
#include "views/totals_view.h"

#include <gtest/gtest.h>

#include "support/food_fixtures.h"
#include "support/scripted_platform.h"
#include "views/analysis_page.h"

namespace orbalix {
namespace {

TEST(TotalsPage, SumsEveryEntryThroughSlotFiftyAndSwitchesOnlyFromCalciumOn) {
    ScriptedPlatform platform{KEY_F10};
    Session session{platform};
    session.foods = make_food_table({"SOUP"});
    session.foods[1].set_value(1, 50.0f);  // g
    session.foods[1].set_value(5, 50.0f);  // mg
    session.foods[1].set_value(8, 30.0f);  // µg
    // 25 entries of 50 g and 25 of 150 g weigh 5000 g, so 50 mg per 100 g becomes 2500 mg, shown
    // as 2.500 g; leaving out the last entry would give 2.425.
    for (int i = 0; i < MEAL_CAPACITY; ++i)
        ASSERT_TRUE(append_meal_entry(session.meal, 1, i < 25 ? 50 : 150));
    const Meal before = session.meal;

    draw_analysis_frame(session.console);
    show_totals(session);
    ASSERT_EQ(platform.frames.size(), 1u);
    const Screen& page = platform.frames[0];
    EXPECT_EQ(page.text_at(43, 9, 14), "   2500.000 g ");  // never switched, however large
    EXPECT_EQ(page.text_at(43, 13, 14), "      2.500 g ");
    EXPECT_EQ(page.text_at(43, 16, 14), "      1.500 mg");  // two characters on this page
    EXPECT_EQ(page.text_at(43, 14, 14), "     53.000 mg");  // iron: 1.06 mg per 100 g
    EXPECT_TRUE(platform.keys.empty());
    EXPECT_EQ(session.meal.slots, before.slots);
    EXPECT_EQ(session.meal.next_slot, before.next_slot);
}

}  // namespace
}  // namespace orbalix
