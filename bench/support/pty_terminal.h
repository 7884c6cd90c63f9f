#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace orbalix::bench {

// How a program on the terminal ended.
struct ChildExit {
    int status = 0;          // as waitpid gives it
    long peak_rss_kib = 0;   // the most resident memory it ever held
    double cpu_seconds = 0;  // user and system time
};

// A program on a pseudo-terminal of 80 x 25, with this process playing the terminal
// emulator: it types keys and reads back what the program draws. The program sees
// TERM=xterm-256color, no COLORTERM and a UTF-8 locale.
class PtyTerminal {
public:
    using Clock = std::chrono::steady_clock;

    // Runs the program at path, with no arguments, in folder; nothing when the pty or the
    // process cannot be made.
    [[nodiscard]] static std::unique_ptr<PtyTerminal> start_program(const char* path,
                                                                    const char* folder);
    // Runs body in a child process of this one, in folder; its result is the exit status.
    [[nodiscard]] static std::unique_ptr<PtyTerminal> start_function(const char* folder,
                                                                     std::function<int()> body);

    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;
    // Kills the program if it still runs, and closes the terminal.
    ~PtyTerminal();

    // Sends bytes as typed keys; false when the terminal is gone.
    [[nodiscard]] bool type(std::string_view bytes);
    // Sends bytes as a paste, reading what the program draws meanwhile as an emulator does,
    // so that a long paste cannot stall on a full terminal; what was read stays to be taken.
    // False when the terminal is gone or timeout_ms passed before every byte was sent.
    [[nodiscard]] bool paste(std::string_view bytes, int timeout_ms);
    // Reads until one whole frame has arrived: a frame in synchronized-output brackets up to
    // its closing bracket, a short frame without them (always written at once) as soon as it
    // is there. False after timeout_ms without one, or when the program has gone.
    [[nodiscard]] bool read_frame(int timeout_ms);
    // Reads until marker has arrived; false after timeout_ms or when the program has gone.
    [[nodiscard]] bool read_until(std::string_view marker, int timeout_ms);
    // Reads and drops what the program writes until it has been quiet for quiet_ms: after
    // keys whose tones hold the program up.
    void settle(int quiet_ms);
    // The bytes taken by the last successful read_frame or read_until.
    [[nodiscard]] const std::string& taken() const { return taken_; }
    // When the last successful read_frame or read_until had its last byte.
    [[nodiscard]] Clock::time_point taken_at() const { return taken_at_; }

    // The program's process id.
    [[nodiscard]] pid_t pid() const { return child_; }
    // Waits up to timeout_ms for the program to end, reading what it writes meanwhile.
    [[nodiscard]] std::optional<ChildExit> wait_for_exit(int timeout_ms);

private:
    PtyTerminal(int leader, pid_t child) : leader_{leader}, child_{child} {}
    [[nodiscard]] static std::unique_ptr<PtyTerminal> start(const char* folder,
                                                            const std::function<int()>& body);
    // Reads what is there, waiting up to timeout_ms for the first byte; false when nothing came.
    [[nodiscard]] bool receive(int timeout_ms);
    void take(std::size_t length);

    int leader_ = -1;
    pid_t child_ = -1;
    std::string pending_;
    std::string taken_;
    Clock::time_point taken_at_{};
};

}  // namespace orbalix::bench
