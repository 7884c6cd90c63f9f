/*
 * Builds the key lists that drive the benchmarks and turns single keys into the bytes a terminal
 * would send. meal_session is the base: repeated_meal_session copies it until there are enough
 * keys, while exit_keys stays apart for callers to append. A KeyCode holds either a plain
 * character, whose code is the character itself, or a special key, which terminal_bytes_of maps to
 * a control byte or an escape sequence.
 */
#include "support/key_script.h"

#include <string_view>

namespace orbalix::bench {
namespace {

// Beginnings of names in the bundled table; each typed letter finds a food, none is refused.
constexpr std::string_view FOOD_PREFIXES[] = {"BREAD", "SHRIM", "SQUAS", "LOBST", "MANGO",
                                              "PEACH", "RICE,", "EGG,",  "CHICK", "JAMS "};
// Paired by index with FOOD_PREFIXES, so entry 0 types BREAD and then 150. The loop runs over the
// other array's size, so this one must be at least as long.
constexpr std::string_view WEIGHTS[] = {"150", "85", "200", "120", "60",
                                        "250", "75", "50",  "300", "40"};

void add_text(std::vector<KeyCode>& keys, std::string_view text) {
    for (const char c : text) keys.push_back(static_cast<KeyCode>(static_cast<unsigned char>(c)));
}

}  // namespace

std::vector<KeyCode> meal_session() {
    std::vector<KeyCode> keys;
    for (std::size_t entry = 0; entry < std::size(FOOD_PREFIXES); ++entry) {
        add_text(keys, FOOD_PREFIXES[entry]);
        keys.insert(keys.end(), {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER});
        add_text(keys, WEIGHTS[entry]);
        keys.push_back(KEY_ENTER);
    }
    keys.push_back(KEY_F3);
    for (int page = 2; page <= 10; ++page) keys.push_back(KEY_PGDN);
    keys.insert(keys.end(), {KEY_ESC, KEY_ENTER});
    return keys;
}

std::vector<KeyCode> repeated_meal_session(std::size_t count) {
    const std::vector<KeyCode> round = meal_session();
    std::vector<KeyCode> keys;
    // The last round starts with at most count - 1 keys present, so this covers its overshoot and
    // no insert reallocates.
    keys.reserve(count + round.size() + 2);
    while (keys.size() < count) {
        keys.insert(keys.end(), round.begin(), round.end());
        keys.insert(keys.end(), {KEY_F8, 'Y'});
    }
    keys.resize(count);
    return keys;
}

std::vector<KeyCode> exit_keys() {
    return {KEY_F10, 'Y'};
}

std::string terminal_bytes_of(KeyCode key, bool kitty) {
    switch (key) {
        case KEY_ENTER:
            return "\r";
        case KEY_ESC:
            return kitty ? "\x1b[27u" : "\x1b";
        case KEY_BACKSPACE:
            return "\x7f";
        case KEY_UP:
            return "\x1b[A";
        case KEY_DOWN:
            return "\x1b[B";
        case KEY_PGUP:
            return "\x1b[5~";
        case KEY_PGDN:
            return "\x1b[6~";
        case KEY_DEL:
            return "\x1b[3~";
        case KEY_F1:
            return "\x1bOP";
        case KEY_F3:
            return "\x1bOR";
        case KEY_F5:
            return "\x1b[15~";
        case KEY_F8:
            return "\x1b[19~";
        case KEY_F10:
            return "\x1b[21~";
        default:
            // A key without a case goes out as its low byte, so 'Y' gives the one byte Y; a
            // special key needs a case above, or its upper bits are lost.
            return std::string(1, static_cast<char>(key & 0xFF));
    }
}

}  // namespace orbalix::bench
