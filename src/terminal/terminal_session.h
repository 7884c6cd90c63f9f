#pragma once

#include <cstddef>
#include <string_view>

namespace orbalix {

// The terminal as the program holds it: raw mode, the restore bytes, the signal handlers
// that put the terminal back on every way out, and the wake-up pipe of window-size changes.
// It is the one owner of the signal dispositions the program changes: every signal that ends
// a program by default puts the terminal back and then ends it with that signal's status;
// SIGPIPE and SIGXFSZ are ignored, so that such writes fail instead; all come back as they
// were at end(). The signal handlers are process-wide, so only one session may be begun at
// a time.
class TerminalSession {
public:
    TerminalSession() = default;
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;
    // Ends the session if it is still running.
    ~TerminalSession();

    // Saves the input terminal's settings, installs the signal handlers, switches to raw mode
    // and writes enter_bytes to output_fd; leave_bytes (at most LEAVE_BYTES_MAX) are what end()
    // and the fatal-signal handlers write before the saved settings come back, preceded by
    // update_end_bytes (at most UPDATE_END_BYTES_MAX) while an update is open. False, with
    // nothing changed, when the settings cannot be read or set, or a session is running.
    [[nodiscard]] bool begin(int input_fd, int output_fd, std::string_view enter_bytes,
                             std::string_view leave_bytes, std::string_view update_end_bytes = {});
    // Writes the leave bytes, restores the saved settings and the signal dispositions.
    void end();

    // Whether bytes that open an update (a synchronized frame) may have reached the terminal
    // without the bytes that close it: set before such a frame is written, cleared once it
    // got through whole.
    void set_update_open(bool open);

    // A descriptor that becomes readable when the window size changed, or the program was
    // continued after a stop: the whole screen is to be drawn again; -1 before begin().
    [[nodiscard]] int resize_fd() const;
    // True once after each window-size change (or batch of them); empties the wake-up pipe.
    [[nodiscard]] bool take_resize();

    // The most leave and enter bytes a session holds: they live in fixed buffers the signal
    // handlers can reach (a stop puts the terminal back; a continue takes it again).
    static constexpr std::size_t LEAVE_BYTES_MAX = 256;
    static constexpr std::size_t ENTER_BYTES_MAX = 256;
    static constexpr std::size_t UPDATE_END_BYTES_MAX = 16;

private:
    bool running_ = false;
};

// Something the signal handlers that end the program must do first, such as ending a print
// command's process group; it must be async-signal-safe. nullptr (the default) for nothing.
void set_ending_signal_cleanup(void (*cleanup)());

}  // namespace orbalix
