#pragma once

namespace orbalix {

// Sounds the program's tones: on a Linux virtual console that lets the program drive its
// speaker, the exact pitch and length; elsewhere one terminal bell per tone. Sounding never
// waits: the console stops its tone by itself, and the caller decides whether to wait it out.
class TonePlayer {
public:
    // fd: the terminal; asks it once whether it takes console tones.
    explicit TonePlayer(int fd);
    // Starts the tone and returns at once.
    void start(int frequency_hz, int duration_ms);
    // One terminal bell, at once.
    void bell();
    // Whether tones go to the console's speaker.
    [[nodiscard]] bool console_tones() const { return console_tones_; }

private:
    int fd_;
    bool console_tones_;
};

}  // namespace orbalix
