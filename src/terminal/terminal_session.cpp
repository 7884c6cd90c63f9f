#include "terminal/terminal_session.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>

#include "clock/monotonic_clock.h"
#include "terminal/terminal_output.h"

namespace orbalix {
namespace {

// This file is the one owner of the signal dispositions the program changes; each comes
// back as it was when the session ends.
//
// Signals that end the program by default: the terminal is put back, then the signal does
// what it would have done, so that the program ends with that signal's status. The crash
// signals are among them so that a fault never leaves a raw terminal behind; the real-time
// signals (SIGRTMIN..SIGRTMAX), whose numbers are known only at run time, too.
constexpr int NAMED_ENDING_SIGNALS[] = {
    SIGTERM, SIGHUP,  SIGQUIT, SIGINT,    SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
    SIGTRAP, SIGSYS,  SIGUSR1, SIGUSR2,   SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGIO,
#if defined(SIGPWR)
    SIGPWR,
#endif
#if defined(SIGSTKFLT)
    SIGSTKFLT,
#endif
};
constexpr int CRASH_SIGNALS[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
// Ignored while the session runs, so that a write meets its failure instead of ending the
// program: a reader that has gone (EPIPE), a file over its size limit (EFBIG), which a
// report to a file reports as a printer fault.
constexpr int IGNORED_SIGNALS[] = {SIGPIPE, SIGXFSZ};
constexpr std::size_t IGNORED_COUNT = sizeof IGNORED_SIGNALS / sizeof IGNORED_SIGNALS[0];
constexpr std::size_t SIGNAL_SLOTS = NSIG;

// What the signal handlers need, prepared before they can run. It is process-wide because a
// handler has no other way to reach it.
struct RestoreState {
    int input_fd = -1;
    int output_fd = -1;
    termios saved{};
    termios raw{};
    char leave[TerminalSession::LEAVE_BYTES_MAX]{};
    std::size_t leave_length = 0;
    char enter[TerminalSession::ENTER_BYTES_MAX]{};
    std::size_t enter_length = 0;
    char update_end[TerminalSession::UPDATE_END_BYTES_MAX]{};
    std::size_t update_end_length = 0;
    volatile std::sig_atomic_t update_open = 0;
    int wake_read = -1;
    int wake_write = -1;
    volatile std::sig_atomic_t active = 0;
    struct sigaction previous_ending[SIGNAL_SLOTS] {};  // by signal number
    bool replaced_ending[SIGNAL_SLOTS]{};
    struct sigaction previous_winch {};
    struct sigaction previous_ignored[IGNORED_COUNT] {};
    struct sigaction previous_stop {};
    struct sigaction previous_continue {};
};

RestoreState restore_state;
// Set once by main() before any session begins; read by the ending-signal handler.
void (*volatile ending_signal_cleanup)() = nullptr;

// Only async-signal-safe calls here and in every handler: write, poll, clock_gettime,
// tcsetattr, sigaction, sigprocmask, raise, and kill, waitpid and clock_nanosleep to end a print
// command.

// How long the way out waits in all for a terminal that takes no more bytes (a reader that
// has stalled, a slow connection) before it gives up on the screen and restores the settings.
constexpr int RESTORE_WRITE_TIMEOUT_MS = 1000;

// Writes bytes to a terminal that may be backed up, until the deadline at the latest.
void write_before(int fd, std::string_view bytes, std::int64_t deadline_ms) {
    const std::int64_t left = std::max<std::int64_t>(0, deadline_ms - monotonic_ms());
    (void)write_fully(fd, bytes, static_cast<int>(left));
}

void put_terminal_back() {
    const std::int64_t deadline = monotonic_ms() + RESTORE_WRITE_TIMEOUT_MS;
    if (restore_state.update_open) {
        write_before(restore_state.output_fd,
                     {restore_state.update_end, restore_state.update_end_length}, deadline);
        restore_state.update_open = 0;
    }
    write_before(restore_state.output_fd, {restore_state.leave, restore_state.leave_length},
                 deadline);
    (void)tcsetattr(restore_state.input_fd, TCSANOW, &restore_state.saved);
}

// Asks the program for a whole repaint, as a window-size change does.
void wake_for_repaint() {
    const char wake = 'w';
    (void)!write(restore_state.wake_write, &wake, 1);  // a full pipe already holds a wake-up
}

void on_ending_signal(int signal_number) {
    if (restore_state.active) {
        restore_state.active = 0;
        put_terminal_back();
    }
    // A print command in its own process group would outlive the program otherwise.
    if (void (*cleanup)() = ending_signal_cleanup) cleanup();
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);  // delivered as soon as this handler returns
}

void on_window_change(int) {
    const int saved_errno = errno;
    wake_for_repaint();
    errno = saved_errno;
}

void on_stop(int);

void handle_stop_with(void (*handler)(int)) {
    struct sigaction action {};
    sigfillset(&action.sa_mask);
    action.sa_handler = handler;
    (void)sigaction(SIGTSTP, &action, nullptr);
}

// kill -TSTP: the user's terminal comes back while the program is stopped, and the program's
// own screen after it is continued (or at once where the system discards the stop, as it
// does for an orphaned process group).
void on_stop(int) {
    const int saved_errno = errno;
    if (restore_state.active) put_terminal_back();
    handle_stop_with(SIG_DFL);
    sigset_t stop_only;
    sigemptyset(&stop_only);
    sigaddset(&stop_only, SIGTSTP);
    (void)sigprocmask(SIG_UNBLOCK, &stop_only, nullptr);
    std::raise(SIGTSTP);  // the program stops here until it is continued
    (void)sigprocmask(SIG_BLOCK, &stop_only, nullptr);
    handle_stop_with(on_stop);
    if (restore_state.active) {
        (void)tcsetattr(restore_state.input_fd, TCSANOW, &restore_state.raw);
        (void)write_fully(restore_state.output_fd,
                          {restore_state.enter, restore_state.enter_length},
                          RESTORE_WRITE_TIMEOUT_MS);
        wake_for_repaint();
    }
    errno = saved_errno;
}

// Continued after a stop the program did not see (SIGSTOP): the shell may have changed the
// terminal's settings and drawn over the screen meanwhile.
void on_continue(int) {
    const int saved_errno = errno;
    if (restore_state.active) {
        (void)tcsetattr(restore_state.input_fd, TCSANOW, &restore_state.raw);
        wake_for_repaint();
    }
    errno = saved_errno;
}

bool is_crash_signal(int signal_number) {
    for (const int s : CRASH_SIGNALS)
        if (s == signal_number) return true;
    return false;
}

bool ends_the_program(int signal_number) {
    if (signal_number >= SIGRTMIN && signal_number <= SIGRTMAX) return true;
    for (const int s : NAMED_ENDING_SIGNALS)
        if (s == signal_number) return true;
    return false;
}

void install_handlers() {
    struct sigaction action {};
    sigfillset(&action.sa_mask);  // one handler at a time: the restore is never interleaved
    action.sa_handler = on_ending_signal;
    for (int s = 1; s < static_cast<int>(SIGNAL_SLOTS); ++s) {
        const auto slot = static_cast<std::size_t>(s);
        restore_state.replaced_ending[slot] = false;
        if (!ends_the_program(s)) continue;
        struct sigaction& previous = restore_state.previous_ending[slot];
        if (sigaction(s, nullptr, &previous) != 0) continue;
        // A signal the caller chose to ignore (nohup, a background job) stays ignored; a
        // hang-up then shows as the end of input.
        restore_state.replaced_ending[slot] =
            is_crash_signal(s) || previous.sa_handler != SIG_IGN;
        if (restore_state.replaced_ending[slot]) (void)sigaction(s, &action, nullptr);
    }
    struct sigaction winch {};
    sigemptyset(&winch.sa_mask);
    winch.sa_handler = on_window_change;
    winch.sa_flags = SA_RESTART;
    (void)sigaction(SIGWINCH, &winch, &restore_state.previous_winch);
    struct sigaction ignore {};
    sigemptyset(&ignore.sa_mask);
    ignore.sa_handler = SIG_IGN;
    for (std::size_t i = 0; i < IGNORED_COUNT; ++i)
        (void)sigaction(IGNORED_SIGNALS[i], &ignore, &restore_state.previous_ignored[i]);
    (void)sigaction(SIGTSTP, nullptr, &restore_state.previous_stop);
    handle_stop_with(on_stop);
    struct sigaction continued {};
    sigemptyset(&continued.sa_mask);
    continued.sa_handler = on_continue;
    continued.sa_flags = SA_RESTART;
    (void)sigaction(SIGCONT, &continued, &restore_state.previous_continue);
}

void restore_handlers() {
    for (int s = 1; s < static_cast<int>(SIGNAL_SLOTS); ++s)
        if (restore_state.replaced_ending[static_cast<std::size_t>(s)])
            (void)sigaction(s, &restore_state.previous_ending[static_cast<std::size_t>(s)],
                            nullptr);
    (void)sigaction(SIGWINCH, &restore_state.previous_winch, nullptr);
    for (std::size_t i = 0; i < IGNORED_COUNT; ++i)
        (void)sigaction(IGNORED_SIGNALS[i], &restore_state.previous_ignored[i], nullptr);
    (void)sigaction(SIGTSTP, &restore_state.previous_stop, nullptr);
    (void)sigaction(SIGCONT, &restore_state.previous_continue, nullptr);
}

termios raw_mode_of(const termios& saved) {
    termios raw = saved;
    // Ctrl-C, Ctrl-Z, Ctrl-\, Ctrl-S and Ctrl-Q arrive as keys: no signals, no flow control.
    raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR |
                                          ICRNL | IXON | IXOFF);
    raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
    raw.c_cflag |= CS8;
    // Reads happen only after poll says there is input, so a read never waits; VMIN 1 keeps
    // a read of 0 bytes meaning the end of input.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    return raw;
}

void close_wake_pipe() {
    if (restore_state.wake_read >= 0) close(restore_state.wake_read);
    if (restore_state.wake_write >= 0) close(restore_state.wake_write);
    restore_state.wake_read = restore_state.wake_write = -1;
}

}  // namespace

void set_ending_signal_cleanup(void (*cleanup)()) {
    ending_signal_cleanup = cleanup;
}

TerminalSession::~TerminalSession() {
    end();
}

bool TerminalSession::begin(int input_fd, int output_fd, std::string_view enter_bytes,
                            std::string_view leave_bytes, std::string_view update_end_bytes) {
    if (running_ || restore_state.input_fd >= 0 || leave_bytes.size() > LEAVE_BYTES_MAX ||
        enter_bytes.size() > ENTER_BYTES_MAX || update_end_bytes.size() > UPDATE_END_BYTES_MAX)
        return false;
    termios saved{};
    if (tcgetattr(input_fd, &saved) != 0) return false;
    int wake[2];
    if (pipe2(wake, O_NONBLOCK | O_CLOEXEC) != 0) return false;

    restore_state.input_fd = input_fd;
    restore_state.output_fd = output_fd;
    restore_state.saved = saved;
    std::copy(leave_bytes.begin(), leave_bytes.end(), restore_state.leave);
    restore_state.leave_length = leave_bytes.size();
    std::copy(enter_bytes.begin(), enter_bytes.end(), restore_state.enter);
    restore_state.enter_length = enter_bytes.size();
    std::copy(update_end_bytes.begin(), update_end_bytes.end(), restore_state.update_end);
    restore_state.update_end_length = update_end_bytes.size();
    restore_state.update_open = 0;
    restore_state.raw = raw_mode_of(saved);
    restore_state.wake_read = wake[0];
    restore_state.wake_write = wake[1];
    install_handlers();
    restore_state.active = 1;

    if (tcsetattr(input_fd, TCSANOW, &restore_state.raw) != 0) {
        restore_state.active = 0;
        restore_handlers();
        close_wake_pipe();
        restore_state.input_fd = -1;
        return false;
    }
    running_ = true;
    (void)write_fully(output_fd, enter_bytes, RESTORE_WRITE_TIMEOUT_MS);
    return true;
}

void TerminalSession::end() {
    if (!running_) return;
    running_ = false;
    // No ending signal may run its restore while this one is half done.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    (void)sigprocmask(SIG_BLOCK, &all, &before);
    if (restore_state.active) {
        restore_state.active = 0;
        put_terminal_back();
    }
    restore_handlers();
    close_wake_pipe();
    restore_state.input_fd = -1;
    restore_state.output_fd = -1;
    (void)sigprocmask(SIG_SETMASK, &before, nullptr);
}

void TerminalSession::set_update_open(bool open) {
    if (running_) restore_state.update_open = open ? 1 : 0;
}

int TerminalSession::resize_fd() const {
    return running_ ? restore_state.wake_read : -1;
}

bool TerminalSession::take_resize() {
    if (!running_) return false;
    bool woken = false;
    char drained[64];
    while (read(restore_state.wake_read, drained, sizeof drained) > 0) woken = true;
    return woken;
}

}  // namespace orbalix
