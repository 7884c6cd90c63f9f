#include "printer/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <ctime>
#include <string_view>

#include "printer/process_group.h"

#if defined(__linux__)
#include <linux/lp.h>
#endif

extern char** environ;

namespace orbalix {
namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* DEFAULT_DEVICE = "/dev/lp0";
constexpr int POLL_SLICE_MS = 100;
constexpr int REAP_STEP_MS = 10;
constexpr int TERM_GRACE_MS = 1000;
// How long a command is watched after it starts for the shell ending at once because the
// command is not there or cannot run; a shell reports that within a few milliseconds.
constexpr int START_WINDOW_MS = 200;
constexpr int EXIT_NOT_EXECUTABLE = 126;
constexpr int EXIT_NOT_FOUND = 127;
// The most a pipe destination may hold unread, as a printer's own small buffer would: a
// pipe's kernel buffer (64 KiB) takes a whole report, so a command that never reads would
// otherwise accept every byte and the user would never hear of it.
constexpr int PIPE_UNREAD_LIMIT = 512;
constexpr int DRAIN_STEP_MS = 2;

void sleep_ms(int ms) {
    const timespec pause{ms / 1000, static_cast<long>(ms % 1000) * 1'000'000L};
    nanosleep(&pause, nullptr);
}

int ms_left(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(left.count(), 0));
}

// Whether the descriptor is a parallel-port device whose status lines can be read.
bool reads_port_lines(int fd) {
#if defined(__linux__)
    struct stat info {};
    int lines = 0;
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && ioctl(fd, LPGETSTATUS, &lines) == 0;
#else
    static_cast<void>(fd);
    return false;
#endif
}

bool is_pipe(int fd) {
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISFIFO(info.st_mode);
}

// Bytes written to a pipe that its reader has not taken yet; 0 where that cannot be told.
int unread_bytes(int fd) {
    int unread = 0;
    if (ioctl(fd, FIONREAD, &unread) != 0) unread = 0;
    return unread;
}

int port_lines(int fd) {
    int lines = 0;
#if defined(__linux__)
    if (ioctl(fd, LPGETSTATUS, &lines) != 0) lines = 0;
#else
    static_cast<void>(fd);
#endif
    return lines;
}

// A write to a command that has gone must fail with EPIPE, never end the program.
void ignore_broken_pipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
        signal(SIGPIPE, SIG_IGN);
}

// In the child between fork and exec: only async-signal-safe calls. The command reads the
// report on its standard input, its output goes nowhere (it would draw over the screen), and
// it gets the default signal handling back. If /bin/sh cannot run, errno goes to the parent.
[[noreturn]] void run_command(int report_in, int exec_failure_out, char* const argv[]) {
    setpgid(0, 0);
    dup2(report_in, STDIN_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    if (nowhere >= 0) {
        dup2(nowhere, STDOUT_FILENO);
        dup2(nowhere, STDERR_FILENO);
    }
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    for (const int sig : {SIGPIPE, SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGTTIN, SIGTTOU})
        sigaction(sig, &by_default, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve("/bin/sh", argv, environ);
    const int error = errno;
    static_cast<void>(write(exec_failure_out, &error, sizeof error));
    _exit(127);
}

bool only_blanks(std::string_view command) {
    return command.find_first_not_of(" \t\n") == std::string_view::npos;
}

}  // namespace

std::uint8_t status_for_write_error(int error) {
    switch (error) {
        case ENOSPC:
            return PORT_OUT_OF_PAPER;
        case EAGAIN:
#if EWOULDBLOCK != EAGAIN
        case EWOULDBLOCK:
#endif
        case ETIMEDOUT:
            return PORT_TIME_OUT;
        default:
            return PORT_IO_ERROR;
    }
}

PrinterTimeouts printer_timeouts_from(const char* setting) {
    constexpr int LONGEST_MS = 600'000;
    if (setting == nullptr) return PrinterTimeouts{};
    const std::string_view text{setting};
    const char* const end = text.data() + text.size();
    PrinterTimeouts read{};
    const auto stall = std::from_chars(text.data(), end, read.stall_ms);
    if (stall.ec != std::errc{} || stall.ptr == end || *stall.ptr != ',') return PrinterTimeouts{};
    const auto exit = std::from_chars(stall.ptr + 1, end, read.exit_ms);
    if (exit.ec != std::errc{} || exit.ptr != end) return PrinterTimeouts{};
    const auto in_range = [](int ms) { return ms >= 1 && ms <= LONGEST_MS; };
    return in_range(read.stall_ms) && in_range(read.exit_ms) ? read : PrinterTimeouts{};
}

std::uint8_t status_for_port_lines(int lines) {
    // The BIOS hands over the status register with acknowledge and error inverted.
    return static_cast<std::uint8_t>((lines ^ 0x48) & 0xF8);
}

PrinterPort::PrinterPort(const char* destination) : PrinterPort(destination, PrinterTimeouts{}) {}

PrinterPort::PrinterPort(const char* destination, PrinterTimeouts timeouts,
                         PrintEncoding encoding)
    : destination_(destination != nullptr ? destination : ""),
      timeouts_(timeouts),
      encoding_(encoding) {}

PrinterPort::~PrinterPort() {
    close();
}

bool PrinterPort::open() {
    close();
    if (destination_.empty()) return open_path(DEFAULT_DEVICE, false);
    if (destination_.front() == '|') return start_command(destination_.c_str() + 1);
    return open_path(destination_.c_str(), true);
}

bool PrinterPort::open_path(const char* path, bool create) {
    // Non-blocking, so that a stalled device becomes a time-out instead of a hang. The
    // default device is never created: a missing /dev/lp0 is a printer that is not there.
    const int flags =
        O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    fd_ = ::open(path, flags, 0666);
    if (fd_ < 0) return false;
    parallel_port_ = reads_port_lines(fd_);
    pipe_ = is_pipe(fd_);
    struct stat info {};
    holds_text_ = fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0;
    return true;
}

bool PrinterPort::start_command(const char* command) {
    if (only_blanks(command)) return false;
    int report[2];
    int exec_failure[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    if (pipe2(exec_failure, O_CLOEXEC) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    ignore_broken_pipes();
    char sh[] = "sh";
    char dash_c[] = "-c";
    char* const argv[] = {sh, dash_c, const_cast<char*>(command), nullptr};
    const pid_t pid = fork();
    if (pid == 0) run_command(report[0], exec_failure[1], argv);
    ::close(report[0]);
    ::close(exec_failure[1]);
    if (pid < 0) {
        ::close(report[1]);
        ::close(exec_failure[0]);
        return false;
    }
    setpgid(pid, pid);  // also done by the child: whichever runs first

    // The failure pipe closes on a successful exec and carries errno otherwise.
    int exec_error = 0;
    ssize_t got = 0;
    do got = read(exec_failure[0], &exec_error, sizeof exec_error);
    while (got < 0 && errno == EINTR);
    ::close(exec_failure[0]);
    if (got == static_cast<ssize_t>(sizeof exec_error)) {
        ::close(report[1]);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return false;
    }
    fcntl(report[1], F_SETFL, fcntl(report[1], F_GETFL) | O_NONBLOCK);
    fd_ = report[1];
    command_pid_ = pid;
    pipe_ = true;
    end_group_on_fatal_signal(pid);
    if (wait_for_command(START_WINDOW_MS) && command_could_not_start()) {
        close();
        return false;
    }
    return true;
}

std::uint8_t PrinterPort::put(std::uint8_t byte) {
    const std::uint8_t status = attempt(byte);
    stalled_ = (status & 0x01) != 0;  // the time-out bit
    return status;
}

std::uint8_t PrinterPort::attempt(std::uint8_t byte) {
    if (fd_ < 0 || command_exited()) return PORT_IO_ERROR;
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeouts_.stall_ms);
    if (encoding_ == PrintEncoding::UTF8 && byte == '\f' && !holds_text_) return PORT_ACCEPTED;
    if (pipe_ && !reader_keeps_up(deadline)) return fault_status(ETIMEDOUT);
    bool said_ready = false;
    for (;;) {
        const ssize_t written = write(fd_, &byte, 1);
        if (written == 1) {
            holds_text_ = true;
            return PORT_ACCEPTED;
        }
        const int error = written < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (error != EAGAIN && error != EWOULDBLOCK) return fault_status(error);
        const int left = ms_left(deadline);
        if (left == 0) return fault_status(ETIMEDOUT);
        // A parallel-port device reports ready whether it is or not: do not spin on it.
        if (said_ready) sleep_ms(std::min(REAP_STEP_MS, left));
        pollfd writable{fd_, POLLOUT, 0};
        said_ready = poll(&writable, 1, std::min(left, POLL_SLICE_MS)) > 0;
        if (command_exited()) return PORT_IO_ERROR;
    }
}

bool PrinterPort::reader_keeps_up(std::chrono::steady_clock::time_point deadline) const {
    while (unread_bytes(fd_) > PIPE_UNREAD_LIMIT) {
        if (command_exited()) return true;  // the write then meets the broken pipe
        const int left = ms_left(deadline);
        if (left == 0) return false;
        sleep_ms(std::min(DRAIN_STEP_MS, left));
    }
    return true;
}

std::uint8_t PrinterPort::finish() {
    return PORT_ACCEPTED;
}

PrintEncoding PrinterPort::encoding() const {
    return encoding_;
}

void PrinterPort::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    parallel_port_ = false;
    pipe_ = false;
    holds_text_ = false;
    if (command_pid_ > 0) end_command();
    stalled_ = false;
    command_pid_ = -1;
}

bool PrinterPort::command_exited() const {
    if (command_pid_ <= 0) return false;
    siginfo_t info{};
    // WNOWAIT: the process stays to be reaped by close().
    return waitid(P_PID, static_cast<id_t>(command_pid_), &info, WEXITED | WNOHANG | WNOWAIT) ==
               0 &&
           info.si_pid != 0;
}

// Whether the command ended within timeout_ms; it is not reaped.
bool PrinterPort::wait_for_command(int timeout_ms) const {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    for (;;) {
        if (command_exited()) return true;
        if (ms_left(deadline) == 0) return false;
        sleep_ms(REAP_STEP_MS);
    }
}

// Whether the ended command is a shell that found nothing it could run.
bool PrinterPort::command_could_not_start() const {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(command_pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return false;
    return info.si_code == CLD_EXITED &&
           (info.si_status == EXIT_NOT_EXECUTABLE || info.si_status == EXIT_NOT_FOUND);
}

std::uint8_t PrinterPort::fault_status(int error) const {
    const std::uint8_t status = status_for_write_error(error);
    return parallel_port_
               ? static_cast<std::uint8_t>(status | status_for_port_lines(port_lines(fd_)))
               : status;
}

void PrinterPort::end_command() {
    // The command has its input closed and should end by itself; then whatever it left
    // running in its group (a job it put in the background) is ended with it, and one that
    // does not end is stopped with its whole group. The shell is reaped: no zombie remains.
    const pid_t pid = command_pid_;
    static_cast<void>(wait_for_command(stalled_ ? 0 : timeouts_.exit_ms));
    end_process_group(pid, TERM_GRACE_MS);
    end_group_on_fatal_signal(0);
}

}  // namespace orbalix
