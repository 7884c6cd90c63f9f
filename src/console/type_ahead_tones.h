#pragma once

namespace orbalix {

// What a platform does with one tone it is asked for.
struct TonePlan {
    bool sound = true;  // sound it
    bool wait = true;   // return only after its whole duration
};

// How every platform paces its tones while keys are typed ahead. The rejected-key cue of a
// key with further keys already waiting is not waited out, and a run of such keys sounds one
// cue: the first sounds, the rest of the run are silent, the last included. Every other tone,
// and a refused key typed alone, sounds and is waited out in full, so the refused character
// shows for the tone's length. Without this, a paste of refused characters would hold the
// program for the sum of their tones, with every later key stuck behind them.
class TypeAheadTones {
public:
    // The plan for a tone; keys_waiting says whether further keys have already arrived.
    [[nodiscard]] TonePlan plan(int frequency_hz, int duration_ms, bool keys_waiting);
    // No key is waiting any more (the platform is about to block for one): the next refused
    // key starts a run of its own.
    void input_ran_dry() { run_cued_ = false; }
    // Whether a run has sounded its cue since input last ran dry.
    [[nodiscard]] bool in_run() const { return run_cued_; }

private:
    bool run_cued_ = false;
};

}  // namespace orbalix
