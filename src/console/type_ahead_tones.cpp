#include "console/type_ahead_tones.h"

#include "console/sound_cues.h"

namespace orbalix {

TonePlan TypeAheadTones::plan(int frequency_hz, int duration_ms, bool keys_waiting) {
    const bool refused_key = frequency_hz == REJECTED_KEY_CUE.frequency_hz &&
                             duration_ms == REJECTED_KEY_CUE.duration_ms;
    if (!refused_key) return TonePlan{};
    if (keys_waiting) {
        const TonePlan first_of_run{!run_cued_, false};
        run_cued_ = true;
        return first_of_run;
    }
    if (run_cued_) {
        run_cued_ = false;  // the run's last key: its cue has sounded already
        return TonePlan{false, false};
    }
    return TonePlan{};
}

}  // namespace orbalix
