// Bytes sent to the terminal over a scripted session of the real program: by our renderer on
// xterm-256color, tmux-256color and screen-256color as their installed descriptions describe
// them, by our renderer repainting every frame in full, and by the ncursesw reference on the
// same terminal; per kind of key; every frame replayed through libvterm and compared; then
// a one-cell change and a full repaint of the main screen in 256 colours and in truecolor.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/figures.h"
#include "support/key_script.h"
#include "support/ncurses_presenter.h"
#include "support/sample_screens.h"
#include "support/script_platform.h"
#include "support/vterm_emulator.h"
#include "terminal/terminal_description.h"
#include "terminal_codec/renderer.h"

namespace orbalix::bench {
namespace {

constexpr double SESSION_RATIO_GOAL = 0.6;
constexpr std::size_t ONE_CELL_GOAL = 30;
constexpr const char* TERMINALS[] = {"xterm-256color", "tmux-256color", "screen-256color"};

// A presented screen and the key it answered: the number of keys taken before it, and the
// last of them (0 for the screens before the first key).
struct Frame {
    Screen screen;
    std::size_t keys_taken;
    KeyCode key;
};

std::vector<Frame> session_frames(int& refusals) {
    std::vector<KeyCode> keys = meal_session();
    for (const KeyCode key : exit_keys()) keys.push_back(key);
    std::vector<Frame> frames;
    ScriptPlatform* recording = nullptr;
    ScriptPlatform platform{keys, [&](const Screen& s) {
                                const std::size_t taken = recording->keys_taken();
                                frames.push_back({s, taken, taken == 0 ? KeyCode{0} : keys[taken - 1]});
                            }};
    recording = &platform;
    run_program_in(ORBALIX_DATA_DIR, platform);
    refusals = platform.refusals();
    return frames;
}

// What the program would be told of the terminal named term in a UTF-8 locale, outside tmux
// and screen, with no COLORTERM.
TerminalCapabilities described(const char* term) {
    setenv("TERM", term, 1);
    setenv("LANG", "C.UTF-8", 1);
    for (const char* name : {"COLORTERM", "NO_COLOR", "LC_ALL", "LC_CTYPE", "TMUX", "STY"})
        unsetenv(name);
    return capabilities_from_hints(read_terminal_hints());
}

// The kind of key a frame answered, as the figures name it; empty for keys not counted apart.
std::string key_kind(KeyCode key) {
    switch (key) {
        case KEY_DOWN: return "Down";
        case KEY_UP: return "Up";
        case KEY_ENTER: return "Enter";
        case KEY_F3: return "F3";
        case KEY_ESC: return "Esc";
        case KEY_PGDN: return "PgDn";
        default: break;
    }
    if (key >= 'A' && key <= 'Z') return "letter";
    return {};
}

// Bytes per frame through one presenter.
struct Bytes {
    std::vector<std::size_t> per_frame;
    std::size_t total = 0;  // with the session's start
};

// Our renderer's bytes, each frame also replayed through a terminal model: exact counts the
// frames it showed as presented.
Bytes renderer_bytes(const std::vector<Frame>& frames, const TerminalCapabilities& caps,
                     bool repaint_every_frame, std::size_t* exact = nullptr) {
    Renderer renderer{caps};
    renderer.set_window_columns(SCREEN_COLUMNS);
    VtermEmulator model{caps.utf8};
    model.feed(Renderer::enter_sequence());
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    Bytes bytes;
    bytes.total = Renderer::enter_sequence().size();
    for (const Frame& frame : frames) {
        if (repaint_every_frame) renderer.invalidate();
        renderer.render(frame.screen, out);
        bytes.per_frame.push_back(out.size());
        bytes.total += out.size();
        if (exact == nullptr) continue;
        model.feed(out);
        if (emulator_differences(model, frame.screen, caps).empty()) ++*exact;
    }
    return bytes;
}

// The ncursesw reference's bytes on the terminal named term; nothing when it cannot start.
bool reference_bytes(const std::vector<Frame>& frames, const char* term, Bytes& bytes) {
    NcursesPresenter ncurses{term};
    if (!ncurses.ok()) return false;
    for (const Frame& frame : frames) {
        bytes.per_frame.push_back(ncurses.present(frame.screen));
        bytes.total += bytes.per_frame.back();
    }
    return true;
}

void print_per_key(const std::vector<Frame>& frames, const Bytes& ours, const Bytes& reference) {
    struct Sum {
        std::size_t ours = 0;
        std::size_t reference = 0;
        int keys = 0;
    };
    std::map<std::string, Sum> sums;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const std::string kind = key_kind(frames[i].key);
        if (kind.empty()) continue;
        Sum& sum = sums[kind];
        sum.ours += ours.per_frame[i];
        sum.reference += reference.per_frame[i];
        // A key's first frame counts the key.
        if (i == 0 || frames[i - 1].keys_taken != frames[i].keys_taken) ++sum.keys;
    }
    for (const char* kind : {"letter", "Down", "Up", "Enter", "F3", "Esc", "PgDn"}) {
        const Sum& sum = sums[kind];
        if (sum.keys == 0) continue;
        char figure[96];
        std::snprintf(figure, sizeof figure, "%.0f against %.0f (%.2f)",
                      static_cast<double>(sum.ours) / static_cast<double>(sum.keys),
                      static_cast<double>(sum.reference) / static_cast<double>(sum.keys),
                      static_cast<double>(sum.ours) / static_cast<double>(sum.reference));
        print_figure(std::string("bytes per key, ") + kind + " (" + std::to_string(sum.keys) +
                         " keys), ours against ncursesw, xterm-256color",
                     figure);
    }
}

std::size_t one_cell_change(const TerminalCapabilities& caps) {
    Renderer renderer{caps};
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    Screen screen = typing_screen();
    renderer.render(screen, out);
    screen.at(20, 9) = {'B', 0x1F};
    renderer.render(screen, out);
    return out.size();
}

std::size_t full_repaint(const TerminalCapabilities& caps) {
    Renderer renderer{caps};
    renderer.set_window_columns(SCREEN_COLUMNS);
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    renderer.render(main_screen(), out);
    return out.size();
}

std::string bytes_text(std::size_t bytes) {
    return format_figure("%.0f bytes", static_cast<double>(bytes));
}

}  // namespace
}  // namespace orbalix::bench

int main() {
    using namespace orbalix;
    using namespace orbalix::bench;
    int refusals = 0;
    const std::vector<Frame> frames = session_frames(refusals);
    if (refusals != 0 || frames.size() < 50) {
        std::fprintf(stderr, "the scripted session went wrong: %zu frames, %d refused keys\n",
                     frames.size(), refusals);
        return 1;
    }
    char session[64];
    std::snprintf(session, sizeof session, "session of %zu frames", frames.size());
    for (const char* term : TERMINALS) {
        const TerminalCapabilities caps = described(term);
        Bytes reference;
        if (!reference_bytes(frames, term, reference)) {
            std::fprintf(stderr, "ncurses cannot start on %s\n", term);
            return 1;
        }
        std::size_t exact = 0;
        const Bytes ours = renderer_bytes(frames, caps, false, &exact);
        const double ratio =
            static_cast<double>(ours.total) / static_cast<double>(reference.total);
        const std::string on = std::string(", ") + term;
        print_figure(std::string("bytes, ") + session + on + ", ncursesw reference",
                     bytes_text(reference.total));
        print_figure(std::string("bytes, ") + session + on + ", ours", bytes_text(ours.total));
        const bool xterm = term == TERMINALS[0];
        const std::string ratio_text = format_figure("%.3f", ratio);
        if (xterm)
            print_figure(std::string("bytes, session") + on + ", ours / ncursesw", ratio_text,
                         "<= 0.6", ratio <= SESSION_RATIO_GOAL);
        else
            print_figure(std::string("bytes, session") + on + " (no REP, no bce), ours / ncursesw",
                         ratio_text);
        print_figure(std::string("frames replayed exact through libvterm") + on,
                     std::to_string(exact) + " of " + std::to_string(frames.size()),
                     std::to_string(frames.size()), exact == frames.size());
        if (!xterm) continue;
        print_figure(std::string("bytes, ") + session + on + ", full repaint per frame",
                     bytes_text(renderer_bytes(frames, caps, true).total));
        TerminalCapabilities truecolor = caps;
        truecolor.colors = ColorMode::TRUECOLOR;
        print_figure(std::string("bytes, session") + on + ", ours in truecolor",
                     bytes_text(renderer_bytes(frames, truecolor, false).total));
        print_per_key(frames, ours, reference);
    }

    const TerminalCapabilities xterm_256 = described(TERMINALS[0]);
    TerminalCapabilities xterm_truecolor = xterm_256;
    xterm_truecolor.colors = ColorMode::TRUECOLOR;
    for (const auto& [name, caps] :
         {std::pair{"256 colours", xterm_256}, std::pair{"truecolor", xterm_truecolor}}) {
        const std::size_t one_cell = one_cell_change(caps);
        print_figure(std::string("bytes, one-cell change, ") + name, bytes_text(one_cell), "<= 30",
                     one_cell <= ONE_CELL_GOAL);
    }
    for (const auto& [name, caps] :
         {std::pair{"256 colours", xterm_256}, std::pair{"truecolor", xterm_truecolor}})
        print_figure(std::string("bytes, full repaint of the main screen, ") + name,
                     bytes_text(full_repaint(caps)));
    return 0;
}
