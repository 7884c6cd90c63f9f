// Bytes sent to the terminal: over a scripted session of the real program, by our renderer,
// by our renderer repainting every frame in full, and by the ncursesw reference; then for a
// one-cell change and a full repaint of the main screen in 256 colours and in truecolor.
#include <cstdio>
#include <string>
#include <vector>

#include "terminal_codec/renderer.h"
#include "support/figures.h"
#include "support/key_script.h"
#include "support/ncurses_presenter.h"
#include "support/sample_screens.h"
#include "support/script_platform.h"

namespace orbalix::bench {
namespace {

constexpr double SESSION_RATIO_GOAL = 0.6;
constexpr std::size_t ONE_CELL_GOAL = 30;
// What our renderer is told about an xterm-256color terminal: 256 colours, UTF-8, and
// erases that paint the background (terminfo bce).
constexpr TerminalCapabilities XTERM_256 = {ColorMode::XTERM_256, true, true};
constexpr TerminalCapabilities XTERM_TRUECOLOR = {ColorMode::TRUECOLOR, true, true};
// tmux-256color declares no bce, so every blank is written as a cell.
constexpr TerminalCapabilities TMUX_256 = {ColorMode::XTERM_256, true, false};

std::vector<Screen> session_frames(int& refusals) {
    std::vector<KeyCode> keys = meal_session();
    for (const KeyCode key : exit_keys()) keys.push_back(key);
    std::vector<Screen> frames;
    ScriptPlatform platform{keys, [&frames](const Screen& s) { frames.push_back(s); }};
    run_program_in(ORBALIX_DATA_DIR, platform);
    refusals = platform.refusals();
    return frames;
}

// The bytes of the whole session, the session's start included.
std::size_t renderer_bytes(const std::vector<Screen>& frames, const TerminalCapabilities& caps,
                           bool repaint_every_frame) {
    Renderer renderer{caps};
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    std::size_t total = Renderer::enter_sequence().size();
    for (const Screen& frame : frames) {
        if (repaint_every_frame) renderer.invalidate();
        renderer.render(frame, out);
        total += out.size();
    }
    return total;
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
    const std::vector<Screen> frames = session_frames(refusals);
    if (refusals != 0 || frames.size() < 50) {
        std::fprintf(stderr, "the scripted session went wrong: %zu frames, %d refused keys\n",
                     frames.size(), refusals);
        return 1;
    }
    std::size_t reference = 0;
    {
        NcursesPresenter ncurses{"xterm-256color"};
        if (!ncurses.ok()) {
            std::fputs("ncurses cannot start on xterm-256color\n", stderr);
            return 1;
        }
        for (const Screen& frame : frames) reference += ncurses.present(frame);
    }
    const std::size_t ours = renderer_bytes(frames, XTERM_256, false);
    const std::size_t repainted = renderer_bytes(frames, XTERM_256, true);
    const double ratio = static_cast<double>(ours) / static_cast<double>(reference);
    char session[64];
    std::snprintf(session, sizeof session, "session of %zu frames, xterm-256color", frames.size());
    print_figure(std::string("bytes, ") + session + ", ncursesw reference", bytes_text(reference));
    print_figure(std::string("bytes, ") + session + ", full repaint per frame",
                 bytes_text(repainted));
    print_figure(std::string("bytes, ") + session + ", ours", bytes_text(ours));
    print_figure("bytes, session, ours / ncursesw", format_figure("%.3f", ratio), "<= 0.6",
                 ratio <= SESSION_RATIO_GOAL);
    print_figure("bytes, session, ours on tmux-256color (no bce)",
                 bytes_text(renderer_bytes(frames, TMUX_256, false)));
    print_figure("bytes, session, ours in truecolor",
                 bytes_text(renderer_bytes(frames, XTERM_TRUECOLOR, false)));

    for (const auto& [name, caps] :
         {std::pair{"256 colours", XTERM_256}, std::pair{"truecolor", XTERM_TRUECOLOR}}) {
        const std::size_t one_cell = one_cell_change(caps);
        print_figure(std::string("bytes, one-cell change, ") + name, bytes_text(one_cell), "<= 30",
                     one_cell <= ONE_CELL_GOAL);
    }
    for (const auto& [name, caps] :
         {std::pair{"256 colours", XTERM_256}, std::pair{"truecolor", XTERM_TRUECOLOR}})
        print_figure(std::string("bytes, full repaint of the main screen, ") + name,
                     bytes_text(full_repaint(caps)));
    return 0;
}
