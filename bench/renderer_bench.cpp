// Time the renderer takes for the main screen, with the bytes it sends: a full repaint, and
// one changed cell.
#include <benchmark/benchmark.h>

#include <string>

#include "terminal_codec/renderer.h"
#include "support/sample_screens.h"

namespace orbalix {
namespace {

using bench::main_screen;
using bench::typing_screen;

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
