#include "support/scripted_platform.h"

namespace orbalix {

KeyStroke key_stroke(KeyCode key) {
    if (key >= 0x100) return KeyStroke{0, static_cast<std::uint8_t>(key - 0x100)};
    return KeyStroke{static_cast<std::uint8_t>(key), 0};
}

ScriptedPlatform::ScriptedPlatform(std::initializer_list<KeyCode> script_keys,
                                   std::initializer_list<std::uint8_t> script_statuses)
    : statuses(script_statuses) {
    add_keys(script_keys);
}

void ScriptedPlatform::add_keys(std::initializer_list<KeyCode> more) {
    for (const KeyCode key : more) keys.push_back(key_stroke(key));
}

void ScriptedPlatform::type(std::string_view text) {
    for (const char c : text) keys.push_back(KeyStroke{static_cast<std::uint8_t>(c), 0});
}

void ScriptedPlatform::present(const Screen& screen) { frames.push_back(screen); }

KeyStroke ScriptedPlatform::wait_key() {
    if (keys.empty()) throw InputClosed("the key script has run out");
    const KeyStroke key = keys.front();
    keys.pop_front();
    return key;
}

void ScriptedPlatform::tone(int frequency_hz, int duration_ms) {
    tones.push_back(Tone{frequency_hz, duration_ms});
    tone_frames.push_back(frames.size());
}

bool ScriptedPlatform::printer_open() {
    ++printer_opens;
    return printer_can_open;
}

std::uint8_t ScriptedPlatform::printer_put(std::uint8_t byte) {
    printed += static_cast<char>(byte);
    std::uint8_t status = 0x10;
    if (!statuses.empty()) {
        status = statuses.front();
        statuses.pop_front();
    }
    if (status == 0x10) accepted += static_cast<char>(byte);
    return status;
}

void ScriptedPlatform::printer_close() { ++printer_closes; }

}  // namespace orbalix
