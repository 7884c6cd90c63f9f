/*
 * Feeds a prepared key list to the program inside this process: wait_key hands out one key per
 * call, and present passes each screen straight to the callback.
 */
#include "support/script_platform.h"

#include <unistd.h>

#include <memory>

#include "app/program.h"
#include "console/sound_cues.h"

namespace orbalix::bench {

ScriptPlatform::ScriptPlatform(std::vector<KeyCode> keys, FrameSink on_frame)
    : keys_{std::move(keys)}, on_frame_{std::move(on_frame)} {}

void ScriptPlatform::present(const Screen& screen) {
    on_frame_(screen);
}

KeyStroke ScriptPlatform::wait_key() {
    if (next_ == keys_.size()) throw InputClosed{"the script has ended"};
    const KeyCode key = keys_[next_++];
    // Codes from 0x100 up travel in the second field with the first at 0: 0x144 becomes {0, 0x44},
    // while 'Y' becomes {'Y', 0}.
    if (key >= 0x100) return KeyStroke{0, static_cast<std::uint8_t>(key - 0x100)};
    return KeyStroke{static_cast<std::uint8_t>(key), 0};
}

void ScriptPlatform::tone(int frequency_hz, int duration_ms) {
    if (frequency_hz != CONFIRMATION_CUE.frequency_hz ||
        duration_ms != CONFIRMATION_CUE.duration_ms)
        ++refusals_;
}

void run_program_in(const char* data_folder, ScriptPlatform& platform) {
    if (chdir(data_folder) != 0) return;
    const auto session = std::make_unique<Session>(platform);
    run_program(*session);
}

}  // namespace orbalix::bench
