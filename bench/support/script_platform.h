#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "console/key_codes.h"
#include "console/platform.h"

namespace orbalix::bench {

// A machine that types a fixed list of keys and hands every presented screen to a callback.
// When the keys run out, wait_key throws InputClosed and the program shuts down. Tones and
// the printer cost nothing.
class ScriptPlatform : public Platform {
public:
    using FrameSink = std::function<void(const Screen&)>;

    // keys: KeyCodes, typed in order; on_frame sees each presented screen.
    ScriptPlatform(std::vector<KeyCode> keys, FrameSink on_frame);

    void present(const Screen& screen) override;
    KeyStroke wait_key() override;
    // Never: the script types its keys one by one.
    bool keys_waiting() override { return false; }
    void tone(int frequency_hz, int duration_ms) override;
    void start_tone(int frequency_hz, int duration_ms) override { tone(frequency_hz, duration_ms); }
    bool printer_open() override { return false; }
    std::uint8_t printer_put(std::uint8_t) override { return 0x08; }
    void printer_close() override {}
    void bell() override { ++refusals_; }

    // How many tones other than the confirmation cue, and bells, sounded: a refused key or an
    // error in a script that should have none.
    [[nodiscard]] int refusals() const { return refusals_; }
    // How many keys have been taken: a screen presented now answers key keys_taken() - 1.
    [[nodiscard]] std::size_t keys_taken() const { return next_; }

private:
    std::vector<KeyCode> keys_;
    std::size_t next_ = 0;
    FrameSink on_frame_;
    int refusals_ = 0;
};

// Runs the whole program in the bundled table's folder on this platform.
void run_program_in(const char* data_folder, ScriptPlatform& platform);

}  // namespace orbalix::bench
