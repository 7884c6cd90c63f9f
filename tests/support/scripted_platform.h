#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/key_codes.h"
#include "console/platform.h"

namespace orbalix {

// One tone as the program sounded it, and whether it was waited out.
struct Tone {
    int frequency_hz;
    int duration_ms;
    bool waited = true;
    friend bool operator==(const Tone&, const Tone&) = default;
};

// A platform for tests: keys from a script, every presented frame and tone recorded, printer
// statuses from a script. Waiting for a key the script does not hold throws InputClosed, so
// a test never hangs; tones do not sleep. Scripted keys arrive one by one, as typed, unless
// pasted: then each of them finds the rest of its paste already waiting.
class ScriptedPlatform : public Platform {
public:
    // keys: KeyCodes (a character code, or 0x100 + scan code); statuses: what printer_put
    // answers, byte by byte, and 0x10 (accepted) once they run out.
    explicit ScriptedPlatform(std::initializer_list<KeyCode> keys = {},
                              std::initializer_list<std::uint8_t> statuses = {});

    // Appends keys to the script.
    void add_keys(std::initializer_list<KeyCode> keys);
    // Appends the characters of a text as keys.
    void type(std::string_view text);
    // Appends keys that arrive all at once, as from a paste.
    void paste(std::span<const KeyCode> keys);

    void present(const Screen& screen) override;
    KeyStroke wait_key() override;
    // Whether the key taken last and the next one came in the same paste.
    [[nodiscard]] bool keys_waiting() override;
    void tone(int frequency_hz, int duration_ms) override;
    void start_tone(int frequency_hz, int duration_ms) override;
    bool printer_open() override;
    std::uint8_t printer_put(std::uint8_t byte) override;
    std::uint8_t printer_finish() override;
    void printer_close() override;

    std::deque<KeyStroke> keys;
    std::deque<std::uint8_t> statuses;
    std::deque<std::uint8_t> finish_statuses;  // what printer_finish answers; then 0x10
    int printer_finishes = 0;
    std::vector<Screen> frames;          // every presented screen, in order
    std::vector<Tone> tones;             // every tone that sounded, in order
    std::vector<std::size_t> tone_frames;  // how many frames had been presented at each tone
    std::string printed;                 // every byte handed to printer_put, accepted or not
    std::string accepted;                // the bytes answered with 0x10
    bool printer_can_open = true;
    int printer_opens = 0;
    int printer_closes = 0;
    int bells = 0;
    void bell() override { ++bells; }

private:
    std::size_t taken_ = 0;  // keys taken so far: a key's place in the whole script
    std::vector<std::pair<std::size_t, std::size_t>> pastes_;  // places [first, end) of each paste
};

// The KeyStroke the BIOS would hand over for a KeyCode.
[[nodiscard]] KeyStroke key_stroke(KeyCode key);

}  // namespace orbalix
