#pragma once

#include <cstdint>
#include <string>

#include "console/platform.h"
#include "console/screen.h"
#include "terminal_codec/key_decoder.h"
#include "terminal_codec/renderer.h"

namespace orbalix {

// The machine in a web page: the screen rendered as terminal bytes for the page's terminal
// emulator, keys decoded from what it sends, tones as square waves, and a printer that
// collects the report and hands it to the page as UTF-8 text. Waiting (for a key, through a
// tone) suspends the program and lets the page run.
class WebPlatform : public Platform {
public:
    WebPlatform();

    // Renders the screen and hands the bytes to the page's terminal.
    void present(const Screen& screen) override;
    // Waits for one key from what the page has typed; never ends, as a page always has a
    // keyboard.
    KeyStroke wait_key() override;
    // Whether keys decoded from what the page has typed are not yet taken.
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

    Renderer renderer_;
    KeyDecoder decoder_;
    std::string frame_;   // reserved once: rendering never allocates
    std::string report_;  // code page 437 bytes of the report being printed
};

}  // namespace orbalix
