#include "entry/weight_entry.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/scripted_platform.h"

namespace orbalix {
namespace {

constexpr std::uint16_t USER_CURSOR = 0x0B0C;

// The Weight line as the food selector leaves it, and a run of enter_weight over keys.
struct WeightLine {
    explicit WeightLine(const std::vector<KeyCode>& keys) {
        for (const KeyCode key : keys) platform.keys.push_back(key_stroke(key));
        session.console.saved_cursor_shape = USER_CURSOR;
        set_attribute(session.console, 0x1F);
        print_field(session.console, 12, 9, 21, "Weight:       grams");
        set_attribute(session.console, 0x4E);  // enter_weight sets its own
    }
    [[nodiscard]] std::string line() const { return session.console.screen.text_at(12, 9, 19); }

    ScriptedPlatform platform;
    Session session{platform};
};

TEST(EnterWeight, ReturnsTheTypedGrams) {
    struct Row {
        std::vector<KeyCode> keys;
        std::int16_t grams;
        std::string_view line;
        std::size_t rejected;
    };
    const Row rows[] = {
        {{'1', '5', '0', KEY_ENTER}, 150, "Weight: 150   grams", 0},
        {{'0', KEY_ENTER}, 0, "Weight: 0     grams", 0},
        {{'0', '0', '1', '5', '0'}, 150, "Weight: 00150 grams", 0},  // the fifth digit ends it
        {{'1', '5', '9', KEY_BACKSPACE, '0', KEY_ENTER}, 150, "Weight: 150   grams", 0},
        {{KEY_ENTER, KEY_BACKSPACE, '7', KEY_ENTER},
         7,
         "Weight: 7     grams",
         0},  // ignored silently
        {{'3', '2', '7', '6', '7'}, 32767, "Weight: 32767 grams", 0},
        {{'2', 'a', '.', '-', KEY_F1, KEY_DOWN, 0x100 + '5', '5', KEY_ENTER},
         25,
         "Weight: 25    grams",
         6},
        // Digits that would pass 32767, the largest weight an entry holds, are refused.
        {{'3', '2', '7', '6', '8', KEY_ENTER}, 3276, "Weight: 3276  grams", 1},
        {{'9', '9', '9', '9', '9', KEY_BACKSPACE, '1', '2', KEY_ENTER},
         9991,
         "Weight: 9991  grams",
         2},
        {{'4', '0', '0', '0', '0', '1', KEY_ENTER}, 4000, "Weight: 4000  grams", 2},
        {{'2', '5', '0', KEY_ESC}, -1, "Weight: 250   grams", 0},  // the digits stay
        {{KEY_ESC}, -1, "Weight:       grams", 0},
    };
    for (const Row& r : rows) {
        WeightLine w(r.keys);
        EXPECT_EQ(enter_weight(w.session), r.grams) << r.line;
        EXPECT_TRUE(w.platform.keys.empty()) << r.line;
        EXPECT_EQ(w.line(), r.line);
        EXPECT_EQ(w.platform.tones, std::vector<Tone>(r.rejected, Tone{250, 20})) << r.line;
        for (int column = 12; column <= 32; ++column)
            EXPECT_EQ(w.session.console.screen.at(column, 9).attribute, 0x1F)
                << r.line << " column " << column;
    }
}

TEST(EnterWeight, CursorWaitsVisibleAtTheNextDigit) {
    WeightLine w({'1', '5', KEY_BACKSPACE, 'x', '0', KEY_ENTER});
    EXPECT_EQ(enter_weight(w.session), 10);
    std::vector<int> columns;
    for (const Screen& seen : w.platform.frames) {
        EXPECT_EQ(seen.cursor_shape, USER_CURSOR);
        EXPECT_EQ(seen.cursor_row, 9);
        columns.push_back(seen.cursor_column);
    }
    // Six key waits and the cue for 'x', which sounds with the cursor where it was.
    EXPECT_EQ(columns, (std::vector<int>{20, 21, 22, 21, 21, 21, 22}));
    EXPECT_EQ(w.platform.tone_frames, (std::vector<std::size_t>{5}));
}

}  // namespace
}  // namespace orbalix
