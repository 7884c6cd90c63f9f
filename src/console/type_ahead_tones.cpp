#include "console/type_ahead_tones.h"

namespace orbalix {

TonePlan TypeAheadTones::plan_refusal(bool keys_waiting) {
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
