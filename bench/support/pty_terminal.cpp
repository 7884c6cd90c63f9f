/*
 * Runs a child on a pseudo-terminal and plays the terminal's side of it. Both public start
 * functions go through start, which forks; after that, receive appends whatever the child writes
 * to pending_, and read_frame and read_until cut a finished piece off its front with take, leaving
 * later bytes for the next call. paste also fills pending_ while it writes, whereas settle and
 * wait_for_exit throw it away. child_ becomes -1 once the child is reaped, which tells the
 * destructor that no process is left to kill.
 */
#include "support/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace orbalix::bench {
namespace {

constexpr std::string_view SYNC_BEGIN = "\x1b[?2026h";
constexpr std::string_view SYNC_END = "\x1b[?2026l";

int remaining_ms(PtyTerminal::Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PtyTerminal::Clock::now());
    // Never negative, because poll takes a negative timeout as a wait without end.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

}  // namespace

std::unique_ptr<PtyTerminal> PtyTerminal::start_program(const char* path, const char* folder) {
    return start(folder, [path] {
        // execl returns only when it fails; 127 then becomes the exit status, as in a shell that
        // cannot find a command.
        execl(path, path, static_cast<char*>(nullptr));
        return 127;
    });
}

std::unique_ptr<PtyTerminal> PtyTerminal::start_function(const char* folder,
                                                         std::function<int()> body) {
    return start(folder, body);
}

std::unique_ptr<PtyTerminal> PtyTerminal::start(const char* folder,
                                                const std::function<int()>& body) {
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    int leader = -1;
    const pid_t child = forkpty(&leader, nullptr, nullptr, &size);
    if (child < 0) return nullptr;
    if (child == 0) {
        setenv("TERM", "xterm-256color", 1);
        unsetenv("COLORTERM");
        setenv("LC_ALL", "C.UTF-8", 1);
        if (chdir(folder) != 0) _exit(126);
        // _exit skips stdio flushing, so output the parent had buffered at the fork is not written
        // twice; a body that uses stdio must flush it itself.
        _exit(body());
    }
    return std::unique_ptr<PtyTerminal>(new PtyTerminal(leader, child));
}

PtyTerminal::~PtyTerminal() {
    if (child_ > 0) {
        kill(child_, SIGKILL);
        // Reaps the killed child, which would otherwise stay behind as a zombie.
        waitpid(child_, nullptr, 0);
    }
    close(leader_);
}

bool PtyTerminal::type(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(leader_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

bool PtyTerminal::paste(std::string_view bytes, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    const int flags = fcntl(leader_, F_GETFL);
    // A blocking write could wait for room while the child is itself blocked on output that nobody
    // reads. The old flags are put back at the end, since type relies on them.
    if (flags < 0 || fcntl(leader_, F_SETFL, flags | O_NONBLOCK) < 0) return false;
    bool gone = false;
    while (!bytes.empty() && !gone && remaining_ms(deadline) > 0) {
        pollfd watched{leader_, POLLIN | POLLOUT, 0};
        if (poll(&watched, 1, remaining_ms(deadline)) <= 0) continue;
        if ((watched.revents & POLLIN) && !receive(0)) gone = true;
        if (watched.revents & POLLOUT) {
            const ssize_t n = write(leader_, bytes.data(), bytes.size());
            if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
            if (n < 0 && errno != EAGAIN && errno != EINTR) gone = true;
        }
        if (watched.revents & (POLLHUP | POLLERR)) gone = true;
    }
    (void)fcntl(leader_, F_SETFL, flags);
    return bytes.empty();
}

bool PtyTerminal::receive(int timeout_ms) {
    pollfd watched{leader_, POLLIN, 0};
    const int ready = poll(&watched, 1, timeout_ms);
    if (ready <= 0) return false;
    char chunk[65536];
    const ssize_t n = read(leader_, chunk, sizeof chunk);
    if (n <= 0) return false;  // EIO: the program has closed the terminal
    pending_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

void PtyTerminal::take(std::size_t length) {
    // Read before the copy, so that the copying does not count towards the measured time.
    taken_at_ = Clock::now();
    taken_.assign(pending_, 0, length);
    pending_.erase(0, length);
}

bool PtyTerminal::read_frame(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (!pending_.empty()) {
            const std::size_t begin = pending_.find(SYNC_BEGIN);
            if (begin == std::string::npos) {
                take(pending_.size());
                return true;
            }
            const std::size_t end = pending_.find(SYNC_END, begin);
            if (end != std::string::npos) {
                // Bytes ahead of the opening bracket go along with the frame, and bytes after the
                // closing one stay in pending_ for the next call.
                take(end + SYNC_END.size());
                return true;
            }
        }
        if (!receive(remaining_ms(deadline))) return false;
    }
}

bool PtyTerminal::read_until(std::string_view marker, int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        // The search starts again from the front after each read, so a marker split between two
        // reads is still found.
        const std::size_t found = pending_.find(marker);
        if (found != std::string::npos) {
            take(found + marker.size());
            return true;
        }
        if (!receive(remaining_ms(deadline))) return false;
    }
}

void PtyTerminal::settle(int quiet_ms) {
    // Each chunk that arrives starts the quiet_ms wait afresh, so the total time has no upper
    // limit.
    while (receive(quiet_ms)) {
    }
    pending_.clear();
}

std::optional<ChildExit> PtyTerminal::wait_for_exit(int timeout_ms) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t ended = wait4(child_, &status, WNOHANG, &usage);
        if (ended == child_) {
            // The process id may be reused after reaping, so it must not be signalled or waited
            // for again.
            child_ = -1;
            const auto seconds = [](const timeval& t) {
                return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
            };
            return ChildExit{status, usage.ru_maxrss,
                             seconds(usage.ru_utime) + seconds(usage.ru_stime)};
        }
        // Tested after wait4, so a timeout of 0 still checks the child once.
        if (ended < 0 || remaining_ms(deadline) == 0) return std::nullopt;
        // Reading keeps the child from blocking on a full terminal before it can exit. Once the
        // terminal is closed receive fails at once, and the sleep keeps the loop from spinning.
        if (!receive(10)) usleep(1000);
        pending_.clear();
    }
}

}  // namespace orbalix::bench
