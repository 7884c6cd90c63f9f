#pragma once

namespace orbalix {

// The three tones of the program, as (frequency in Hz, duration in ms).
struct SoundCue {
    int frequency_hz;
    int duration_ms;
};

inline constexpr SoundCue CONFIRMATION_CUE{800, 150};
inline constexpr SoundCue REJECTED_KEY_CUE{250, 20};
inline constexpr SoundCue ERROR_CUE{500, 120};

}  // namespace orbalix
