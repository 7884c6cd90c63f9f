#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "console/platform.h"
#include "console/screen.h"
#include "console/printer_device.h"
#include "terminal_codec/key_decoder.h"
#include "terminal_codec/renderer.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_size.h"
#include "terminal/tone_player.h"

namespace orbalix {

// The real terminal: the screen rendered as terminal bytes, keys decoded from what the
// terminal sends, tones on the console's speaker or as bells, and the printer device it is given. It holds
// the terminal in raw mode on the alternate screen and gives it back on every way out.
class TerminalPlatform : public Platform {
public:
    // The platform on standard input and output; nothing, after one line on standard error
    // and with the terminal untouched, when they are not both terminals or TERM names no
    // terminal that can show a full screen (see terminal_refusal).
    // The printer output goes to printer, which must outlive the platform.
    [[nodiscard]] static std::unique_ptr<TerminalPlatform> open(PrinterDevice& printer);
    // The platform on the given terminal descriptors, with the same refusal as open().
    [[nodiscard]] static std::unique_ptr<TerminalPlatform> open(int input_fd, int output_fd,
                                                                PrinterDevice& printer);

    TerminalPlatform(const TerminalPlatform&) = delete;
    TerminalPlatform& operator=(const TerminalPlatform&) = delete;
    // Gives the terminal back as it was.
    ~TerminalPlatform() override;

    // Shows the screen at the top left of the terminal, or the too-small notice while the
    // terminal is below 80 x 25. Never blocks for long and never fails: a terminal that has
    // gone away is simply not written to.
    void present(const Screen& screen) override;
    // Waits, without using the processor, for one key; a change of the window size repaints
    // everything meanwhile, and keys typed while the terminal is too small are dropped.
    // Throws InputClosed when the terminal has hung up.
    KeyStroke wait_key() override;
    // Whether a key is decoded and not yet taken, or the terminal has sent bytes not yet
    // read. Those bytes may turn out to be no key (a terminal's report); a cue then merely
    // skips its wait. A hang-up counts as waiting: the next wait for a key ends at once.
    [[nodiscard]] bool keys_waiting() override;
    // Sounds the tone (console speaker or bell) and returns after its full duration.
    void tone(int frequency_hz, int duration_ms) override;
    // Sounds the tone (console speaker or bell) and returns at once.
    void start_tone(int frequency_hz, int duration_ms) override;
    // Whether the printer device can be opened.
    bool printer_open() override;
    // One byte to the printer device; its BIOS status back.
    std::uint8_t printer_put(std::uint8_t byte) override;
    // The print's own outcome from the printer device.
    std::uint8_t printer_finish() override;
    // Closes the printer device. Whatever the print wrote to the terminal itself (a report
    // sent to /dev/tty, or a command writing there), the next frame repaints the whole screen.
    void printer_close() override;
    // The encoding the printer device reads.
    [[nodiscard]] PrintEncoding printer_encoding() const override;
    // One terminal bell.
    void bell() override;

private:
    TerminalPlatform(int input_fd, int output_fd, const TerminalCapabilities& caps,
                     PrinterDevice& printer);
    [[nodiscard]] bool start();
    void show_current_size();
    void write_frame();
    [[nodiscard]] bool fill_decoder();
    void take_repeat_probe();

    int input_fd_;
    int output_fd_;  // the terminal, opened anew without blocking where it can be
    bool owns_output_;
    TerminalSession session_;
    TerminalCapabilities caps_;
    Renderer renderer_;
    KeyDecoder decoder_;
    TonePlayer tones_;
    PrinterDevice& printer_;
    Screen shown_{};     // the screen last presented, shown again after a resize
    bool fits_ = true;   // whether the terminal is at least 80 x 25
    bool repaint_all_ = false;  // the terminal may show what a print wrote over the screen
    std::string frame_;  // reserved once: rendering never allocates
};

}  // namespace orbalix
