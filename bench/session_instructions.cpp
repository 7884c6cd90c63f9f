// A thousand-key scripted session of the real program, each frame rendered by the real
// renderer into a reserved buffer, to be counted by valgrind --tool=callgrind: the
// instructions are a stable figure to compare from change to change. Run on its own it
// prints how many frames it rendered and how many bytes they made.
#include <cstdio>
#include <string>

#include "terminal_codec/renderer.h"
#include "support/key_script.h"
#include "support/script_platform.h"

int main() {
    using namespace orbalix;
    using namespace orbalix::bench;
    constexpr std::size_t KEY_COUNT = 1000;
    Renderer renderer{{ColorMode::XTERM_256, true, true}};
    std::string out;
    out.reserve(MAX_FRAME_BYTES);
    std::size_t frames = 0;
    std::size_t bytes = 0;
    ScriptPlatform platform{repeated_meal_session(KEY_COUNT), [&](const Screen& screen) {
                                renderer.render(screen, out);
                                ++frames;
                                bytes += out.size();
                            }};
    run_program_in(ORBALIX_DATA_DIR, platform);
    std::printf("%zu keys, %zu frames, %zu bytes, %d refused keys\n", KEY_COUNT, frames, bytes,
                platform.refusals());
    return 0;
}
