/*
 * Opens a non-blocking descriptor for a terminal and writes to it under a time limit, polling
 * while it takes nothing. Signal handlers call write_fully too, so it must keep to
 * async-signal-safe calls.
 */
#include "terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "clock/monotonic_clock.h"

namespace orbalix {

int open_terminal_output(int fd) {
    char path[256];
    if (ttyname_r(fd, path, sizeof path) != 0) return fd;
    const int reopened = open(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return reopened >= 0 ? reopened : fd;
}

WriteOutcome write_fully(int fd, std::string_view bytes, int timeout_ms) {
    // One deadline serves the whole call: if 400 of 1000 ms are gone, the next poll gets at most
    // 600.
    const std::int64_t deadline = monotonic_ms() + timeout_ms;
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return WriteOutcome::FAILED;
        const std::int64_t left = deadline - monotonic_ms();
        if (left <= 0) return WriteOutcome::TIMED_OUT;
        pollfd out{fd, POLLOUT, 0};
        // An interrupted poll leaves revents at 0, so the loop simply tries the write again.
        if (poll(&out, 1, static_cast<int>(left)) < 0 && errno != EINTR)
            return WriteOutcome::FAILED;
        if (out.revents & (POLLERR | POLLHUP | POLLNVAL)) return WriteOutcome::FAILED;
    }
    return WriteOutcome::WRITTEN;
}

}  // namespace orbalix
