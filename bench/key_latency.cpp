// Time from a key's bytes written into the pseudo-terminal to the last byte of the frame that
// answers it, with the real program on the bundled food table: a typed letter, Down, Enter,
// F3 and PgDn over KEY_COUNT keys each, and Esc with and without the kitty keyboard protocol
// (this side answers the program's query to turn it on, and then sends Esc as CSI 27 u).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_codes.h"
#include "support/figures.h"
#include "support/key_script.h"
#include "support/pty_terminal.h"

namespace orbalix::bench {
namespace {

constexpr int KEY_COUNT = 1000;
constexpr int ESC_COUNT = 200;
constexpr int FRAME_TIMEOUT_MS = 2000;
// Longer than any tone the program sounds.
constexpr int SETTLE_MS = 400;
constexpr double KEY_P99_GOAL_US = 1000.0;
constexpr double ESC_WAIT_GOAL_US = 25000.0;
constexpr std::string_view KITTY_QUERY = "\x1b[?u";
constexpr std::string_view KITTY_ANSWER = "\x1b[?1u";
constexpr std::string_view SYNC_END = "\x1b[?2026l";
// Letters that begin names in the table, so that none is refused.
constexpr std::string_view FIRST_LETTERS = "BCSMPRTLGEJ";

// Types keys at the program and waits for each key's frame.
class KeyDriver {
public:
    KeyDriver(PtyTerminal& terminal, bool kitty) : terminal_{terminal}, kitty_{kitty} {}

    // Presses key and waits for its frame; the time it took in microseconds.
    double press(KeyCode key) {
        const std::string bytes = terminal_bytes_of(key, kitty_);
        const auto typed = PtyTerminal::Clock::now();
        if (!terminal_.type(bytes) || !terminal_.read_frame(FRAME_TIMEOUT_MS)) {
            std::fprintf(stderr, "no frame for key 0x%X\n", key);
            failed_ = true;
            return 0.0;
        }
        return std::chrono::duration<double, std::micro>(terminal_.taken_at() - typed).count();
    }
    void press_all(std::initializer_list<KeyCode> keys) {
        for (const KeyCode key : keys) (void)press(key);
    }
    // Types keys that sound tones (a confirmation), and waits until the program is quiet.
    void press_with_tones(std::initializer_list<KeyCode> keys) {
        for (const KeyCode key : keys)
            if (!terminal_.type(terminal_bytes_of(key, kitty_))) failed_ = true;
        terminal_.settle(SETTLE_MS);
    }
    [[nodiscard]] bool failed() const { return failed_; }

private:
    PtyTerminal& terminal_;
    bool kitty_;
    bool failed_ = false;
};

std::unique_ptr<PtyTerminal> start_program(bool kitty) {
    auto terminal = PtyTerminal::start_program(ORBALIX_BINARY, ORBALIX_DATA_DIR);
    if (!terminal || !terminal->read_until(SYNC_END, 10 * FRAME_TIMEOUT_MS)) return nullptr;
    if (kitty && terminal->taken().find(KITTY_QUERY) != std::string::npos &&
        !terminal->type(KITTY_ANSWER))
        return nullptr;
    return terminal;
}

void report(const char* key, const std::vector<double>& us, double goal_us, bool median_goal) {
    const double median = percentile(us, 0.5);
    const double p99 = percentile(us, 0.99);
    char what[96];
    std::snprintf(what, sizeof what, "key to frame, %s (%zu keys)", key, us.size());
    char figure[96];
    std::snprintf(figure, sizeof figure, "median %.0f us, p99 %.0f us", median, p99);
    char goal[48];
    std::snprintf(goal, sizeof goal, "%s < %.0f us", median_goal ? "median" : "p99", goal_us);
    print_figure(what, figure, goal, (median_goal ? median : p99) < goal_us);
}

// Esc from an analysis page to the totals page, and a key back to the main screen.
std::vector<double> esc_latencies(KeyDriver& keys) {
    std::vector<double> us;
    for (int i = 0; i < ESC_COUNT; ++i) {
        (void)keys.press(KEY_F3);
        us.push_back(keys.press(KEY_ESC));
        (void)keys.press(KEY_ENTER);
    }
    return us;
}

bool leave(PtyTerminal& terminal) {
    return terminal.type(terminal_bytes_of(KEY_F10, false)) && terminal.type("Y") &&
           terminal.wait_for_exit(5000).has_value();
}

bool measure_with_kitty() {
    const auto terminal = start_program(true);
    if (!terminal) return false;
    KeyDriver keys{*terminal, true};
    std::vector<double> letters, downs, enters, f3s, pgdns;

    for (int i = 0; i < KEY_COUNT; ++i) {
        const auto letter =
            static_cast<KeyCode>(FIRST_LETTERS[static_cast<std::size_t>(i) % FIRST_LETTERS.size()]);
        letters.push_back(keys.press(letter));
        (void)keys.press(KEY_BACKSPACE);
    }
    for (int i = 0; i < KEY_COUNT; ++i) {
        if (i == KEY_COUNT / 2) (void)keys.press(KEY_ESC);  // back to food 1 before the end
        downs.push_back(keys.press(KEY_DOWN));
    }
    (void)keys.press(KEY_ESC);
    // Enter accepts a food, then a weight; the meal is cleared before it is full.
    for (int entries = 0; enters.size() < KEY_COUNT; ++entries) {
        if (entries == 40) {
            keys.press_with_tones({KEY_F8, 'Y'});
            entries = 0;
        }
        enters.push_back(keys.press(KEY_ENTER));
        (void)keys.press('5');
        enters.push_back(keys.press(KEY_ENTER));
    }
    keys.press_with_tones({KEY_F8, 'Y'});
    for (int entry = 0; entry < 10; ++entry) keys.press_all({KEY_ENTER, '5', '0', KEY_ENTER});
    for (int i = 0; i < KEY_COUNT; ++i) {
        f3s.push_back(keys.press(KEY_F3));
        keys.press_all({KEY_ESC, KEY_ENTER});
    }
    (void)keys.press(KEY_F3);
    while (pgdns.size() < KEY_COUNT) {
        for (int page = 2; page <= 10; ++page) pgdns.push_back(keys.press(KEY_PGDN));
        for (int page = 2; page <= 10; ++page) (void)keys.press(KEY_PGUP);
    }
    pgdns.resize(KEY_COUNT);
    keys.press_all({KEY_ESC, KEY_ENTER});
    const std::vector<double> escs = esc_latencies(keys);
    if (keys.failed() || !leave(*terminal)) return false;

    report("typed letter", letters, KEY_P99_GOAL_US, false);
    report("Down", downs, KEY_P99_GOAL_US, false);
    report("Enter", enters, KEY_P99_GOAL_US, false);
    report("F3", f3s, KEY_P99_GOAL_US, false);
    report("PgDn", pgdns, KEY_P99_GOAL_US, false);
    report("Esc, kitty keyboard protocol", escs, KEY_P99_GOAL_US, false);
    return true;
}

bool measure_without_kitty() {
    const auto terminal = start_program(false);
    if (!terminal) return false;
    KeyDriver keys{*terminal, false};
    keys.press_all({KEY_ENTER, '5', '0', KEY_ENTER});
    const std::vector<double> escs = esc_latencies(keys);
    if (keys.failed() || !leave(*terminal)) return false;
    // The wait itself is the goal: the frame after it may take what any key takes.
    report("Esc, lone ESC byte", escs, ESC_WAIT_GOAL_US + KEY_P99_GOAL_US, true);
    return true;
}

}  // namespace
}  // namespace orbalix::bench

int main() {
    if (!orbalix::bench::measure_with_kitty() || !orbalix::bench::measure_without_kitty()) {
        std::fputs("the program under test did not answer as expected\n", stderr);
        return 1;
    }
    return 0;
}
