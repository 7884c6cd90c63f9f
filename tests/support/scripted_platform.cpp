/*
 * Plays keyboard, display, speaker and printer from queues and records what the program does with
 * them. Keys leave the front of one queue in wait_key, while taken_ counts them, so that a key
 * keeps its place in the script and keys_waiting can tell which paste it came from. The printer
 * calls answer from their status queues first and with 0x10 after that.
 */
#include "support/scripted_platform.h"

#include <algorithm>

namespace orbalix {

KeyStroke key_stroke(KeyCode key) {
    // 0x13B becomes {0, 0x3B}, while a plain character such as 0x41 becomes {0x41, 0}.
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
    // The cast keeps bytes above 0x7F in 0x80..0xFF where char is signed.
    for (const char c : text) keys.push_back(KeyStroke{static_cast<std::uint8_t>(c), 0});
}

void ScriptedPlatform::paste(std::span<const KeyCode> pasted) {
    // Places count from the start of the script, not of the queue. With 3 keys taken and 2 queued,
    // a paste of 4 gets [5, 9).
    const std::size_t first = taken_ + keys.size();
    for (const KeyCode key : pasted) keys.push_back(key_stroke(key));
    pastes_.emplace_back(first, taken_ + keys.size());
}

bool ScriptedPlatform::keys_waiting() {
    if (taken_ == 0 || keys.empty()) return false;
    // For the paste [5, 9) the answer is true after the keys at places 5, 6 and 7, and false after
    // 8, its last one, even if other keys follow.
    const std::size_t last = taken_ - 1;
    return std::ranges::any_of(pastes_, [last](const auto& paste) {
        return paste.first <= last && last + 1 < paste.second;
    });
}

void ScriptedPlatform::present(const Screen& screen) { frames.push_back(screen); }

KeyStroke ScriptedPlatform::wait_key() {
    if (keys.empty()) throw InputClosed("the key script has run out");
    const KeyStroke key = keys.front();
    keys.pop_front();
    ++taken_;
    return key;
}

void ScriptedPlatform::tone(int frequency_hz, int duration_ms) {
    tones.push_back(Tone{frequency_hz, duration_ms, true});
    // The tone sounded after this many frames, so a value of 2 puts it between the second frame
    // and the third.
    tone_frames.push_back(frames.size());
}

void ScriptedPlatform::start_tone(int frequency_hz, int duration_ms) {
    tones.push_back(Tone{frequency_hz, duration_ms, false});
    tone_frames.push_back(frames.size());
}

bool ScriptedPlatform::printer_open() {
    ++printer_opens;
    return printer_can_open;
}

std::uint8_t ScriptedPlatform::printer_put(std::uint8_t byte) {
    // Recorded before the status is chosen, so a refused byte shows in printed but not in
    // accepted.
    printed += static_cast<char>(byte);
    std::uint8_t status = 0x10;
    if (!statuses.empty()) {
        status = statuses.front();
        statuses.pop_front();
    }
    if (status == 0x10) accepted += static_cast<char>(byte);
    return status;
}

std::uint8_t ScriptedPlatform::printer_finish() {
    ++printer_finishes;
    if (finish_statuses.empty()) return 0x10;
    const std::uint8_t status = finish_statuses.front();
    finish_statuses.pop_front();
    return status;
}

void ScriptedPlatform::printer_close() { ++printer_closes; }

}  // namespace orbalix
