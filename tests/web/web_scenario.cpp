// Runs the web page's test session on the scripted platform and prints, as JSON, what the
// page must show: for each step the bytes a terminal sends for its keys, then the screen
// (glyphs, attributes, cursor) the program waits on afterwards; every tone; every report
// as UTF-8. The browser test types the same bytes into the page and compares.
//
// Usage: orbalix_web_scenario FOLDER   (FOLDER holds the nutr.dat the page starts on)

#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/program.h"
#include "console/cp437.h"
#include "console/cp437_text.h"
#include "console/key_codes.h"
#include "console/sound_cues.h"
#include "support/scripted_platform.h"

namespace orbalix {
namespace {

struct Step {
    std::string name;
    std::vector<KeyCode> keys;
};

// The screen the program waits on once the script has run out, or the last one it showed
// when it ended without waiting.
class WaitingPlatform : public ScriptedPlatform {
public:
    KeyStroke wait_key() override {
        if (keys.empty() && !frames.empty()) {
            waiting_on = frames.back();
            waited = true;
        }
        return ScriptedPlatform::wait_key();
    }
    [[nodiscard]] const Screen& final_screen() const { return waited ? waiting_on : frames.back(); }
    Screen waiting_on{};
    bool waited = false;
};

std::vector<KeyCode> typed(std::string_view text) {
    return {text.begin(), text.end()};
}

std::vector<KeyCode> joined(std::initializer_list<std::vector<KeyCode>> parts) {
    std::vector<KeyCode> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// What xterm.js sends for a key.
std::string terminal_bytes(KeyCode key) {
    switch (key) {
        case KEY_ENTER: return "\r";
        case KEY_F3: return "\x1bOR";
        case KEY_F5: return "\x1b[15~";
        case KEY_F10: return "\x1b[21~";
        case KEY_UP: return "\x1b[A";
        case KEY_DOWN: return "\x1b[B";
        case KEY_PGUP: return "\x1b[5~";
        case KEY_PGDN: return "\x1b[6~";
        case KEY_DEL: return "\x1b[3~";
        default: return std::string(1, static_cast<char>(key));
    }
}

// A fresh program on the table, run on the keys of steps[0..last].
std::unique_ptr<WaitingPlatform> run_through(const std::vector<Step>& steps, std::size_t last) {
    auto platform = std::make_unique<WaitingPlatform>();
    for (std::size_t i = 0; i <= last; ++i)
        for (const KeyCode key : steps[i].keys) platform->keys.push_back(key_stroke(key));
    const auto session = std::make_unique<Session>(*platform);
    run_program(*session);
    return platform;
}

// A letter that no food continues after "b" on this table: it must sound the refusal.
KeyCode refused_after_b(std::vector<Step> steps) {
    for (const char letter : std::string_view{"QXZJKVWYFGHP"}) {
        steps.push_back({"", {'b', static_cast<KeyCode>(letter)}});
        const auto platform = run_through(steps, steps.size() - 1);
        const Tone refusal{REJECTED_KEY_CUE.frequency_hz, REJECTED_KEY_CUE.duration_ms};
        if (!platform->tones.empty() && platform->tones.back() == refusal) return static_cast<KeyCode>(letter);
        steps.pop_back();
    }
    return 'Q';
}

std::vector<Step> scenario() {
    std::vector<Step> steps = {
        {"main screen", {}},
        {"first food", joined({typed("b"), {KEY_ENTER}, typed("100"), {KEY_ENTER}})},
        {"second food", joined({typed("c"), {KEY_DOWN, KEY_ENTER}, typed("250"), {KEY_ENTER}})},
        {"third food",
         joined({typed("m"), {KEY_DOWN, KEY_DOWN, KEY_ENTER}, typed("60"), {KEY_ENTER}})},
    };
    steps.push_back({"refused letter", {'b', refused_after_b(steps)}});
    const std::vector<Step> rest = {
        {"search again", {KEY_ESC}},
        {"analysis page 1", {KEY_F3}},
        {"analysis page 2", {KEY_PGDN}},
        {"analysis page 3", {KEY_PGDN}},
        {"totals page", {KEY_ESC}},
        {"back to the meal", {'x'}},
        {"print question", {KEY_F5}},
        {"printed", {'y'}},
        {"leave question", {KEY_F10}},
        {"ended", {'y'}},
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

std::string json_string(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", b);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string hex_bytes(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

void print_screen(const Screen& screen) {
    std::printf("\"rows\": [");
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::string text;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column) {
            const std::uint8_t b = screen.at(column, row).character;
            // A blank shows as a plain space in a terminal, whatever its byte.
            text += (b == 0x00 || b == 0xFF) ? std::string_view{" "} : cp437_to_utf8(b);
        }
        std::printf("%s%s", row > 1 ? ", " : "", json_string(text).c_str());
    }
    std::printf("], \"attributes\": [");
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        std::string bytes;
        for (int column = 1; column <= SCREEN_COLUMNS; ++column)
            bytes += static_cast<char>(screen.at(column, row).attribute);
        std::printf("%s\"%s\"", row > 1 ? ", " : "", hex_bytes(bytes).c_str());
    }
    std::printf("], \"cursor\": {\"column\": %d, \"row\": %d, \"hidden\": %s}", screen.cursor_column,
                screen.cursor_row, cursor_hidden(screen.cursor_shape) ? "true" : "false");
}

}  // namespace
}  // namespace orbalix

int main(int argc, char** argv) {
    using namespace orbalix;
    if (argc != 2 || chdir(argv[1]) != 0) {
        std::fputs("usage: orbalix_web_scenario FOLDER-WITH-NUTR.DAT\n", stderr);
        return 2;
    }
    const std::vector<Step> steps = scenario();
    std::printf("{\"steps\": [\n");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string input;
        for (const KeyCode key : steps[i].keys) input += terminal_bytes(key);
        const auto platform = run_through(steps, i);
        std::printf("%s{\"name\": %s, \"input\": \"%s\", ", i > 0 ? ",\n" : "",
                    json_string(steps[i].name).c_str(), hex_bytes(input).c_str());
        print_screen(platform->final_screen());
        std::printf(", \"ended\": %s}", platform->waited ? "false" : "true");
    }
    const auto whole = run_through(steps, steps.size() - 1);
    std::printf("\n], \"tones\": [");
    for (std::size_t i = 0; i < whole->tones.size(); ++i)
        std::printf("%s{\"frequency\": %d, \"duration\": %d}", i > 0 ? ", " : "",
                    whole->tones[i].frequency_hz, whole->tones[i].duration_ms);
    std::printf("], \"report\": %s}\n", json_string(cp437_text_to_utf8(whole->accepted)).c_str());
    return 0;
}
