/*
 * Runs the program on scripted keys and checks the words the narrator makes of its screens and
 * cues. Screens and tones reach the narrator through the platform's overrides, and each wait for a
 * key moves its pending words into a list that the tests compare in order. When the script runs
 * out, the wait throws InputClosed, which is how the main loop tests end. The last test skips the
 * program and hands the narrator hand-built screens.
 */
#include "web_platform/screen_narrator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_loop.h"
#include "app/program.h"
#include "console/frame_screens.h"
#include "console/popups.h"
#include "console/sound_cues.h"
#include "support/food_fixtures.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

// The scripted platform with a narrator fed as the web platform feeds it: every presented
// screen, every refused-key cue, and the words taken each time the program waits for a key.
class NarratedPlatform : public ScriptedPlatform {
public:
    void present(const Screen& screen) override {
        ScriptedPlatform::present(screen);
        narrator.presented(screen);
    }
    void tone(int frequency_hz, int duration_ms) override {
        // Both frequency and duration must match, so a tone that shares just one of them with a
        // cue tells the narrator nothing. The base class still gets every tone.
        if (frequency_hz == REJECTED_KEY_CUE.frequency_hz && duration_ms == REJECTED_KEY_CUE.duration_ms)
            narrator.key_refused();
        if (frequency_hz == ERROR_CUE.frequency_hz && duration_ms == ERROR_CUE.duration_ms) narrator.error_sounded();
        ScriptedPlatform::tone(frequency_hz, duration_ms);
    }
    KeyStroke wait_key() override {
        // Taken before the base wait, which throws once the keys run out; the other order would
        // lose the words for the last key.
        std::string words = narrator.take_words();
        // Silent waits leave no entry, so an index into said counts the waits that had words, not
        // the keys pressed.
        if (!words.empty()) said.push_back(std::move(words));
        return ScriptedPlatform::wait_key();
    }
    ScreenNarrator narrator;
    std::vector<std::string> said;  // the words of each wait, when there were any
};

struct NarratedProgram {
    explicit NarratedProgram(int entries = 0) {
        session.foods = make_food_table({"APPLE", "BREAD", "CHEESE"});
        // Each entry is 10 g of food 1. Passing MEAL_CAPACITY fills the meal, so that the next
        // append is refused.
        for (int i = 1; i <= entries; ++i) static_cast<void>(append_meal_entry(session.meal, 1, 10));
        set_attribute(session.console, 0x0F);
        // The tests enter run_main_loop directly, without run_program, so the main screen is drawn
        // here.
        draw_main_screen(session.console);
    }
    // Must stay above session, which is built from it; members are initialized in declaration
    // order.
    NarratedPlatform platform;
    Session session{platform};
};

// The 0xFC mask drops the low two bits of the second byte, so 0x94 to 0x97 all match: 0x96 & 0xFC
// is 0x94, while 0x80 stays 0x80.
bool holds_box_drawing(const std::string& utf8) {
    // U+2500..U+259F (box drawing, blocks, shades) are E2 94 80 .. E2 96 9F in UTF-8.
    for (std::size_t i = 0; i + 1 < utf8.size(); ++i)
        if (static_cast<unsigned char>(utf8[i]) == 0xE2 && (static_cast<unsigned char>(utf8[i + 1]) & 0xFC) == 0x94)
            return true;
    return false;
}

TEST(ScreenNarrator, SaysWhatEachKeyChangedOnTheWayThroughAMeal) {
    NarratedProgram p;
    p.platform.type("bx");
    p.platform.add_keys({KEY_DOWN, KEY_ENTER, '2', '5', KEY_ENTER, KEY_F1, KEY_ESC, KEY_F3, KEY_ESC, 'x',
                         KEY_F10, 'n'});
    EXPECT_THROW(run_main_loop(p.session), InputClosed);
    const std::vector<std::string> expected = {
        "Food: none typed.\nHighlighted food: APPLE.",
        "Food: B.\nHighlighted food: BREAD.",
        "No food begins with BX.",
        "Food: C.\nHighlighted food: CHEESE.",
        "Chosen food: CHEESE. Type its weight in grams.\nWeight: none typed.",
        "Weight: 2 grams.",
        "Weight: 25 grams.",
        "Food: none typed.\nHighlighted food: APPLE.",
        "Help.\nEsc - Clear Input(s) & Re-Enter.\nUp, Down - Scroll Through Foods.\nEnter - Select.\n"
        "F3 - Displays Nutritional Analysis.\nF5 - Prints Nutritional Analysis.\nF8 - Clears All Entries.\n"
        "F10 - Exits Program.\nEsc To Exit.",
        "Main screen.\nFood: none typed.\nHighlighted food: APPLE.",
    };
    // The four extra waits are the entry's page, the totals, the main screen again and the exit
    // question. More are allowed, since answering n leads to one further wait.
    ASSERT_GE(p.platform.said.size(), expected.size() + 4);
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(p.platform.said[i], expected[i]) << "wait " << i;

    // The entry's page and the totals as tables: caption, column names, one row per nutrient.
    const std::string& page = p.platform.said[expected.size()];
    // Cutting at the Fat row pins the caption, the header and the first nutrient exactly. Without
    // such a row, find gives npos, the whole text is compared and the check fails.
    EXPECT_EQ(page.substr(0, page.find("\nFat")),
              "Analysis, entry 1: CHEESE, weight 25 g\nNutrient\tAmount\tUnit\nProtein\t0.752\tg");
    EXPECT_NE(page.find("\nCholesterol\t"), std::string::npos) << page;
    const std::string& totals = p.platform.said[expected.size() + 1];
    EXPECT_EQ(totals.substr(0, totals.find("\nFat")), "Totals of the meal\nNutrient\tAmount\tUnit\nProtein\t0.752\tg");
    EXPECT_EQ(p.platform.said[expected.size() + 2], "Main screen.\nFood: none typed.\nHighlighted food: APPLE.");
    EXPECT_EQ(p.platform.said[expected.size() + 3], "EXIT: Sure (Y/N) ?");
    for (const std::string& words : p.platform.said) EXPECT_FALSE(holds_box_drawing(words)) << words;
}

TEST(ScreenNarrator, SaysNothingWhenAKeyChangedNothing) {
    NarratedProgram p;
    // Six waits, counting the last one that throws, but three with words: the start, the help
    // window and the return from it.
    p.platform.add_keys({KEY_UP, KEY_UP, KEY_F1, 'x', KEY_ESC});
    EXPECT_THROW(run_main_loop(p.session), InputClosed);
    // Up on the first food, and a key the help window does not take, change nothing.
    ASSERT_EQ(p.platform.said.size(), 3u);
    EXPECT_EQ(p.platform.said[1].substr(0, 6), "Help.\n");
    EXPECT_EQ(p.platform.said[2].substr(0, 13), "Main screen.\n");
}

TEST(ScreenNarrator, SaysAFoodRefusedByAFullMealAndAFaultsPrompt) {
    NarratedProgram p(MEAL_CAPACITY);
    p.platform.add_keys({KEY_ENTER});
    EXPECT_THROW(run_main_loop(p.session), InputClosed);
    ASSERT_EQ(p.platform.said.size(), 2u);
    EXPECT_EQ(p.platform.said[1], "Refused: the meal is full.");

    // A prompt on row 22 is said in its own words, not as a full meal.
    p.platform.add_keys({'a'});
    EXPECT_EQ(ask_about_fault(p.session.console, " Printer Error - (R)etry/(A)bort ", "RA"), 'A');
    EXPECT_EQ(p.platform.said.back(), "Printer Error - (R)etry/(A)bort");
}

TEST(ScreenNarrator, SaysTheLoadFailure) {
    NarratedPlatform platform;
    Session session{platform};
    // One key to answer the prompt that the missing table brings up.
    platform.type("x");
    (void)run_program(session, "no-such-table.dat");
    ASSERT_FALSE(platform.said.empty());
    EXPECT_EQ(platform.said.back(), "Error Opening NUTR.DAT - Press Any Key.");
}

TEST(ScreenNarrator, ScreensThatOnlyLookLikeItsOwnAreToldWithoutFault) {
    // The marks of an analysis page, a question and the main screen over otherwise blank rows.
    struct Row {
        int row;
        std::string_view text;
    };
    const std::vector<std::vector<Row>> screens = {
        {{3, "ANALYSIS"}},
        {{3, "ANALYSIS"}, {7, "Food"}, {9, "Protein"}},
        {{3, "ANALYSIS"}, {7, "T O T A L"}},
        {{14, "Sure (Y/N) ?"}},
        {{8, "Food:"}, {9, "Weight:"}},
    };
    for (const auto& rows : screens) {
        Screen screen;
        // Screen columns count from 1, hence i + 1; each text starts at the left edge of its row.
        for (const Row& r : rows)
            for (std::size_t i = 0; i < r.text.size(); ++i)
                screen.at(static_cast<int>(i) + 1, r.row).character = static_cast<std::uint8_t>(r.text[i]);
        // A new narrator for each screen, so no earlier screen can supply the words.
        ScreenNarrator narrator;
        narrator.presented(screen);
        narrator.key_refused();
        EXPECT_FALSE(narrator.take_words().empty()) << rows.front().text;
    }
}

}  // namespace
}  // namespace orbalix
