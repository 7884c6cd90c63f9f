#pragma once

#include <sys/types.h>

#include <string>

namespace orbalix {

// A print command: "/bin/sh -c COMMAND" in a process group of its own, with the report on
// its standard input, its output discarded (it would draw over the screen), and the default
// handling of every signal. While it runs, a signal that ends the program ends its group.
class PrintCommand {
public:
    PrintCommand() = default;
    PrintCommand(const PrintCommand&) = delete;
    PrintCommand& operator=(const PrintCommand&) = delete;
    // Stops it if it is still there.
    ~PrintCommand();

    // Starts the command; the write end of its input (non-blocking, close-on-exec), or -1
    // when no process could be made or /bin/sh could not be run. A command still held is
    // stopped first.
    [[nodiscard]] int start(const char* command);
    // Whether a command has been started and not yet stopped.
    [[nodiscard]] bool started() const { return pid_ > 0; }
    // Whether it has ended; it is not reaped, so that its group cannot be taken by another.
    [[nodiscard]] bool ended() const;
    // Whether it ends within timeout_ms (at once for 0); true when none was started.
    [[nodiscard]] bool ends_within(int timeout_ms) const;
    // Whether it ended as a shell that found nothing it could run: status 126 or 127.
    [[nodiscard]] bool could_not_start() const;
    // How it ended, when that was not with status 0: "the command ended with status 3", "the
    // command was ended by signal 13 (Broken pipe)"; empty for status 0 or while it runs.
    [[nodiscard]] std::string failure() const;
    // Ends whatever is left of its process group, politely and after grace_ms by force, and
    // reaps it: no process is left behind.
    void stop(int grace_ms);

private:
    pid_t pid_ = -1;
};

}  // namespace orbalix
