#pragma once

#include <cstdint>
#include <string>

#include "console/platform.h"
#include "console/screen.h"
#include "terminal_codec/key_decoder.h"
#include "terminal_codec/renderer.h"
#include "web_platform/screen_narrator.h"

namespace orbalix {

// The machine in a web page: the screen rendered as terminal bytes for the page's terminal
// emulator, keys decoded from what it sends, tones as square waves, and a printer that
// collects the report and hands it to the page as UTF-8 text. Waiting (for a key, through a
// tone) suspends the program and lets the page run. Each time it waits for a key with nothing
// typed left, it hands the page the words for what changed on the screen.
class WebPlatform : public Platform {
public:
    WebPlatform();

    // Renders the screen and hands the bytes to the page's terminal.
    void present(const Screen& screen) override;
    // Waits for one key from what the page has typed; never ends, as a page always has a
    // keyboard.
    KeyStroke wait_key() override;
    // Whether keys, or typed bytes not yet decoded, are waiting: a paste is keys already
    // waiting, so its refused keys follow the console's type-ahead rule.
    [[nodiscard]] bool keys_waiting() override;
    // Plays the tone at its pitch and waits its full duration.
    void tone(int frequency_hz, int duration_ms) override;
    // Plays the tone at its pitch and returns at once.
    void start_tone(int frequency_hz, int duration_ms) override;
    // Always true: the report goes to the page, which offers it as a download.
    bool printer_open() override;
    // Keeps the byte for the report; always accepted (0x10).
    std::uint8_t printer_put(std::uint8_t byte) override;
    // Hands the report collected since printer_open to the page, as UTF-8.
    void printer_close() override;

private:
    // Moves what the page has typed into the decoder; false when nothing was waiting.
    bool take_input();
    // Tells the narrator of the cue of a refused key or food.
    void note_tone(int frequency_hz, int duration_ms);

    Renderer renderer_;
    KeyDecoder decoder_;
    ScreenNarrator narrator_;
    std::string frame_;   // reserved once: rendering never allocates
    std::string report_;  // code page 437 bytes of the report being printed
};

}  // namespace orbalix
