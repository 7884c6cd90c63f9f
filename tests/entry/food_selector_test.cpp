#include "entry/food_selector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/frame_screens.h"
#include "entry/selector_screen.h"
#include "support/frame_fixtures.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

constexpr std::uint16_t USER_CURSOR =
    0x0B0C;  // a shape the selector can only have from saved_cursor_shape
constexpr KeyCode KEY_HOME = 0x147, KEY_END = 0x14F, KEY_F2 = 0x13C, KEY_F4 = 0x13E, KEY_F6 = 0x140,
                  KEY_F7 = 0x141, KEY_F9 = 0x143, KEY_ALT_D = 0x120, KEY_ALT_Z = 300,
                  KEY_ALT_X = 301;

// The main screen with the dialogue's foods, ready for select_food.
struct Dialogue {
    Dialogue() {
        session.foods = selector_foods();
        session.console.saved_cursor_shape = USER_CURSOR;
        set_attribute(session.console, 0x0F);
        draw_main_screen(session.console);
    }

    void script(const std::vector<KeyCode>& keys) {
        for (const KeyCode key : keys) platform.keys.push_back(key_stroke(key));
    }

    // Runs the selector over keys and stops it at the next key wait: the frame returned is
    // what the user sees then.
    const Screen& waiting_after(const std::vector<KeyCode>& keys) {
        script(keys);
        EXPECT_THROW((void)select_food(session), InputClosed);
        return platform.frames.back();
    }

    // Checks the Food line, the list window and the visible cursor of a waiting frame.
    testing::AssertionResult shows(const Screen& screen, std::string_view field, int top_food,
                                   int cursor_column) {
        if (screen.text_at(1, 8, SCREEN_COLUMNS) != food_line(field))
            return testing::AssertionFailure()
                   << "row 8 is \"" << screen.text_at(1, 8, SCREEN_COLUMNS) << "\"";
        if (attribute_runs(screen, 8) != "7F*9 1F*61 0F 7F*9")
            return testing::AssertionFailure() << "row 8 attributes " << attribute_runs(screen, 8);
        if (testing::AssertionResult list = list_shows(screen, session.foods, top_food); !list)
            return list;
        if (screen.cursor_column != cursor_column || screen.cursor_row != 8 ||
            screen.cursor_shape != USER_CURSOR)
            return testing::AssertionFailure()
                   << "cursor at " << screen.cursor_column << "," << screen.cursor_row << " shape "
                   << screen.cursor_shape;
        return testing::AssertionSuccess();
    }

    ScriptedPlatform platform;
    Session session{platform};
};

std::vector<KeyCode> typed(std::string_view text, std::initializer_list<KeyCode> then = {}) {
    std::vector<KeyCode> keys(text.begin(), text.end());
    keys.insert(keys.end(), then);
    return keys;
}

TEST(FoodSelector, StartsEmptyAndEnterAtOnceTakesFoodOne) {
    Dialogue d;
    Session& session = d.session;
    ScriptedPlatform& platform = d.platform;
    print_field(session.console, 12, 8, 53, "Food: BROCCOLI");  // left from the last entry
    print_field(session.console, 12, 9, 21, "Weight: 150   grams");
    d.script({KEY_ENTER});
    EXPECT_EQ(select_food(session), 1);
    const Screen& waiting = platform.frames.front();
    EXPECT_TRUE(d.shows(waiting, "", 1, 18));
    EXPECT_EQ(waiting.text_at(1, 9, SCREEN_COLUMNS), entry_box_row(12, "Weight:       grams"));
    EXPECT_TRUE(rows_match(waiting, 1,
                           {MAIN_SCREEN.glyphs[0], MAIN_SCREEN.glyphs[1], MAIN_SCREEN.glyphs[2]}));
    EXPECT_EQ(session.console.screen.text_at(1, 8, SCREEN_COLUMNS), food_line("APPLE"));
    EXPECT_TRUE(platform.tones.empty());
}

// A case of the dialogue: the keys, then what the user sees at the next key wait.
struct Row {
    std::vector<KeyCode> keys;
    std::string_view field;
    int top_food;
    int cursor_column;
    std::size_t tones;  // rejected-key cues
};

void expect_rows(std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        Dialogue d;
        const Screen& waiting = d.waiting_after(r.keys);
        EXPECT_TRUE(d.shows(waiting, r.field, r.top_food, r.cursor_column))
            << r.field << " (" << r.keys.size() << " keys)";
        EXPECT_EQ(d.platform.tones, std::vector<Tone>(r.tones, Tone{250, 20})) << r.field;
    }
}

TEST(FoodSelectorTyping, MovesToTheFirstFoodThatContinuesTheText) {
    expect_rows({
        {typed("ap"), "AP", 1, 20, 0},
        {typed("apr"), "APR", 3, 21, 0},
        {typed("bro"), "BRO", 7, 21, 0},  // "BR" ends before the third byte and is passed over
        {typed("bra"), "BRA", 8, 21, 0},
        {typed("x"), "", 1, 18, 1},
        {typed("brx"), "BR", 4, 20, 1},
        {typed("bread, who"), "BREAD, WHO", 5, 28, 0},
        {typed("cheese, c"), "CHEESE, C", 10, 27, 0},   // stored lower case: reachable up to there
        {typed("cheese, ch"), "CHEESE, C", 10, 27, 1},  // typed keys are upper-cased, so no further
        {typed("100%"), "100%", 12, 22, 0},
        {typed("apple", {KEY_ALT_D}), "APPLE ", 2, 24, 0},  // Alt+D is scan code 0x20, a blank
        {typed("bread", {KEY_ALT_Z}), "BREAD,", 4, 24, 0},  // Alt+Z is scan code 0x2C, a comma
        {typed("apple", {KEY_ALT_X}), "APPLE", 1, 23, 0},   // above 300: ignored
        {typed("apple", {0x100}), "APPLE", 1, 24, 0},       // a zero byte continues APPLE itself
        {typed("apple", {0x100, ' '}), "APPLE", 1, 24, 1},  // and nothing continues that
        {typed("b", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, 'r', 'e'}), "BR", 8, 20,
         1},  // forward only
        {typed("", {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, 'a'}), "A", 1, 19,
         0},  // from food 1
    });
}

TEST(FoodSelectorTyping, ArrowsCopyTheNewFoodsLeadingBytes) {
    expect_rows({
        {typed("app", {KEY_DOWN}), "APP", 2, 21, 0},
        {typed("app", {KEY_DOWN, KEY_DOWN}), "APR", 3, 21, 0},
        {typed("app", {KEY_DOWN, KEY_DOWN, 'i'}), "APRI", 3, 22, 0},  // searched from the new food
        {typed("apri", {KEY_UP}), "APPL", 2, 22, 0},
        // "BR" is shorter than three: its zero byte writes no cell, so the E stays in view.
        {typed("bre", {KEY_DOWN, KEY_DOWN}), "BRE", 6, 21, 0},
        {typed("bre", {KEY_DOWN, KEY_DOWN, KEY_DOWN}), "BRO", 7, 21, 0},
        {typed("", {KEY_UP}), "", 1, 18, 0},  // Up on food 1: nothing
        {typed("", {KEY_DOWN, KEY_DOWN}), "", 3, 18, 0},
    });
}

TEST(FoodSelectorTyping, BackspaceAndEscSearchAgainFromFoodOne) {
    expect_rows({
        {typed("a", {KEY_BACKSPACE}), "", 1, 18, 0},
        {typed("apr", {KEY_BACKSPACE}), "AP", 1, 20, 0},
        {typed("", {KEY_DOWN, KEY_DOWN, KEY_BACKSPACE}), "", 1, 18, 0},
        {typed("bre", {KEY_DOWN, KEY_DOWN, KEY_BACKSPACE}), "BR", 4, 20,
         0},  // an earlier food than BR
        {typed("brea", {KEY_DOWN, KEY_BACKSPACE}), "BRE", 4, 21, 0},
        {typed("bro", {KEY_DOWN, KEY_ESC}), "", 1, 18, 0},
        {typed("bro", {KEY_ESC, 'a', 'p', 'r'}), "APR", 3, 21, 0},
    });
}

TEST(FoodSelector, DownStopsAtTheLastFood) {
    Dialogue d;
    d.platform.type("filler 501");
    const Screen& last = d.waiting_after({KEY_DOWN});
    EXPECT_TRUE(d.shows(last, "FILLER 501", 501, 28));
    EXPECT_TRUE(d.platform.tones.empty());
    EXPECT_EQ(last, d.platform.frames[d.platform.frames.size() - 2]);
}

TEST(FoodSelector, ARefusedCharacterShowsForTheLengthOfItsTone) {
    Dialogue d;
    const Screen& after = d.waiting_after(typed("apz"));
    ASSERT_EQ(d.platform.tones, (std::vector<Tone>{{250, 20}}));
    const Screen& during = d.platform.frames[d.platform.tone_frames[0] - 1];
    EXPECT_EQ(during.text_at(1, 8, SCREEN_COLUMNS), food_line("APZ"));
    EXPECT_TRUE(d.shows(after, "AP", 1, 20));
}

TEST(FoodSelector, TypedControlBytesActAsWrittenTextDoes) {
    Dialogue d;
    const Screen& after = d.waiting_after({'a', 7});  // Ctrl-G rings the bell and writes no cell
    EXPECT_EQ(d.platform.bells, 1);
    EXPECT_EQ(d.platform.tones, (std::vector<Tone>{{250, 20}}));  // and no food holds byte 7
    EXPECT_TRUE(d.shows(after, "A", 1, 19));
}

TEST(FoodSelector, AFiftyByteNameCanBeTypedOutButNoFurther) {
    Dialogue d;
    d.platform.type(LONGEST_NAME);
    d.script(
        {'X', KEY_ALT_D, 0x100, KEY_ENTER});  // a whole field matched: each further key is refused
    EXPECT_EQ(select_food(d.session), 11);
    const std::vector<Screen>& frames = d.platform.frames;
    ASSERT_EQ(frames.size(), 57u);                           // 54 key waits and 3 cues
    EXPECT_TRUE(d.shows(frames[50], LONGEST_NAME, 11, 68));  // characters 48..50 in columns 65..67
    for (std::size_t i = 51; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[50]) << i;
    EXPECT_EQ(d.platform.tones, std::vector<Tone>(3, Tone{250, 20}));
    EXPECT_EQ(d.session.console.screen.text_at(18, 8, 47), LONGEST_NAME.substr(0, 47));
}

TEST(FoodSelector, KeysAboveThreeHundredOutsideTheTableDoNothing) {
    Dialogue d;
    d.platform.type("apr");
    d.script({KEY_PGUP, KEY_PGDN, KEY_DEL, KEY_HOME, KEY_END, KEY_F2, KEY_F4, KEY_F6, KEY_F7,
              KEY_F9, KEY_ALT_X, 0x1FF, KEY_ENTER});
    EXPECT_EQ(select_food(d.session), 3);
    const std::vector<Screen>& frames = d.platform.frames;
    ASSERT_EQ(frames.size(), 16u);  // one per key wait
    for (std::size_t i = 3; i < frames.size(); ++i) EXPECT_EQ(frames[i], frames[3]) << i;
    EXPECT_TRUE(d.platform.tones.empty());
}

TEST(FoodSelector, ConfirmedCommandsReturnTheirCodes) {
    struct Case {
        std::vector<KeyCode> keys;
        std::int16_t result;
    };
    const Case cases[] = {
        {{'a', KEY_F8, 'y'}, CMD_CLEAR},
        {{'a', KEY_F10, 'Y'}, CMD_EXIT},
        {{'a', KEY_F3}, CMD_ANALYSIS},
        {{'a', KEY_F5, 'y'}, CMD_PRINT},
    };
    for (const Case& c : cases) {
        Dialogue d;
        d.script(c.keys);
        EXPECT_EQ(select_food(d.session), c.result);
        EXPECT_TRUE(d.platform.keys.empty());
    }
}

TEST(FoodSelector, CommandsAnsweredNoLeaveScreenAndSearchAsTheyWere) {
    for (const KeyCode command : {KEY_F5, KEY_F8, KEY_F10}) {
        Dialogue d;
        d.platform.type("apr");
        d.script({command, 'n', 'i', KEY_ENTER});
        EXPECT_EQ(select_food(d.session), 3) << command;
        const std::vector<Screen>& frames = d.platform.frames;
        ASSERT_EQ(frames.size(), 8u);  // 4 key waits, the cue, the answer wait, 2 key waits
        EXPECT_EQ(frames[6], frames[3]) << command;  // back exactly as before the key
        EXPECT_TRUE(d.shows(frames[7], "APRI", 3, 22)) << command;
        EXPECT_EQ(d.platform.tones, (std::vector<Tone>{{800, 150}}));
        EXPECT_EQ(d.platform.printer_opens, 0);
    }
}

TEST(FoodSelector, HelpComesAndGoesAndTheSearchGoesOn) {
    Dialogue d;
    d.platform.type("ap");
    d.script({KEY_F1, 'r', KEY_F10, KEY_ESC, 'r', KEY_ENTER});
    EXPECT_EQ(select_food(d.session), 3);
    const std::vector<Screen>& frames = d.platform.frames;
    ASSERT_EQ(frames.size(), 8u);  // 'r' and F10 are read by the help window and ignored
    EXPECT_EQ(frames[3].text_at(10, 5, 41), "╔═══════════════════════════════════════╗");
    EXPECT_EQ(frames[6], frames[2]);
    EXPECT_TRUE(d.platform.tones.empty());
}

}  // namespace
}  // namespace orbalix
