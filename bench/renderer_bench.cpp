// Bytes the renderer sends for the main screen: a full repaint, and one changed cell.
#include <benchmark/benchmark.h>

#include <string>

#include "app/frame_screens.h"
#include "console/console.h"
#include "platform/renderer.h"

namespace orbalix {
namespace {

// A machine that shows nothing: the main screen is drawn on its console only.
class SilentPlatform : public Platform {
public:
    void present(const Screen&) override {}
    KeyStroke wait_key() override { throw InputClosed{"no keys"}; }
    void tone(int, int) override {}
    bool printer_open() override { return false; }
    std::uint8_t printer_put(std::uint8_t) override { return 0x08; }
    void printer_close() override {}
};

Screen main_screen() {
    SilentPlatform platform;
    Console con{platform};
    draw_main_screen(con);
    return con.screen;
}

// A user typing in the entry box: the cursor is shown after the typed letter.
Screen typing_screen() {
    Screen screen = main_screen();
    screen.cursor_shape = 0x0607;
    screen.cursor_column = 21;
    screen.cursor_row = 9;
    return screen;
}

void full_repaint(benchmark::State& state, ColorMode mode) {
    Renderer renderer{{mode, true, false}};
    const Screen screen = main_screen();
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    for (auto _ : state) {
        renderer.invalidate();
        renderer.render(screen, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// One cell changes between frames, in the colours around it (a typed letter).
void one_cell_change(benchmark::State& state, ColorMode mode) {
    Renderer renderer{{mode, true, false}};
    Screen screen = typing_screen();
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    renderer.render(screen, out);
    bool letter = false;
    for (auto _ : state) {
        letter = !letter;
        screen.at(20, 9) = {static_cast<std::uint8_t>(letter ? 'B' : 'R'), 0x1F};
        renderer.render(screen, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

// One cell changes right after a full repaint, so its colours must be set as well.
void one_cell_after_repaint(benchmark::State& state, ColorMode mode) {
    Renderer renderer{{mode, true, false}};
    Screen screen = typing_screen();
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    for (auto _ : state) {
        state.PauseTiming();
        screen.at(20, 9).character = ' ';
        renderer.invalidate();
        renderer.render(screen, out);
        state.ResumeTiming();
        screen.at(20, 9).character = 'B';
        renderer.render(screen, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}

BENCHMARK_CAPTURE(full_repaint, truecolor, ColorMode::TRUECOLOR);
BENCHMARK_CAPTURE(full_repaint, xterm_256, ColorMode::XTERM_256);
BENCHMARK_CAPTURE(one_cell_change, truecolor, ColorMode::TRUECOLOR);
BENCHMARK_CAPTURE(one_cell_change, xterm_256, ColorMode::XTERM_256);
BENCHMARK_CAPTURE(one_cell_after_repaint, truecolor, ColorMode::TRUECOLOR);
BENCHMARK_CAPTURE(one_cell_after_repaint, xterm_256, ColorMode::XTERM_256);

}  // namespace
}  // namespace orbalix
