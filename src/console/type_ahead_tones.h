#pragma once

namespace orbalix {

// What the console does with the cue that answers a refused key.
struct TonePlan {
    bool sound = true;  // sound it
    bool wait = true;   // return only after its whole duration
};

// How the cues of refused keys are paced while keys are typed ahead. The cue of a refused key
// with further keys already waiting is not waited out, and a run of such keys sounds one
// cue: the first sounds, the rest of the run are silent, the last included. A refused key
// typed alone sounds its cue and waits it out in full, so the refused character shows for the
// tone's length. Without this, a paste of refused keys would hold the program for the sum of
// their cues, with every later key stuck behind them.
class TypeAheadTones {
public:
    // The plan for the cue of a refused key; keys_waiting says whether further keys have
    // already arrived.
    [[nodiscard]] TonePlan plan_refusal(bool keys_waiting);
    // No key is waiting any more (the program is about to block for one): the next refused
    // key starts a run of its own.
    void input_ran_dry() { run_cued_ = false; }
    // Whether a run has sounded its cue since input last ran dry.
    [[nodiscard]] bool in_run() const { return run_cued_; }

private:
    bool run_cued_ = false;
};

}  // namespace orbalix
