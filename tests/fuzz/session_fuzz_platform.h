#pragma once

#include <cstdint>

#include "console/platform.h"
#include "fuzz_bytes.h"
#include "session/session.h"

namespace orbalix {

// A platform for fuzzing whole sessions: keys and printer statuses come from the fuzz
// input, and at every frame and every key wait the session's invariants are checked; a
// broken one aborts, so that libFuzzer keeps the input. Input that runs out ends the session
// as a closed terminal does (InputClosed).
class SessionFuzzPlatform : public Platform {
public:
    // input: the key stream; fault_every: every so many printed bytes take their status
    // from the input (0: the printer accepts everything); printer_opens: what printer_open
    // answers.
    SessionFuzzPlatform(FuzzBytes& input, int fault_every, bool printer_opens);

    // The session whose meal list is checked at every key wait; set once it exists.
    void watch(const Session& session) { session_ = &session; }

    void present(const Screen& screen) override;
    KeyStroke wait_key() override;
    // Never: each key comes on its own, so every tone is waited out.
    bool keys_waiting() override { return false; }
    void tone(int frequency_hz, int duration_ms) override;
    void start_tone(int frequency_hz, int duration_ms) override { tone(frequency_hz, duration_ms); }
    bool printer_open() override;
    std::uint8_t printer_put(std::uint8_t byte) override;
    void printer_close() override;
    void bell() override {}

private:
    void check_session() const;

    FuzzBytes& input_;
    const Session* session_ = nullptr;
    Screen last_frame_{};
    int fault_every_;
    bool printer_opens_;
    bool printer_held_ = false;
    long printed_ = 0;
};

}  // namespace orbalix
