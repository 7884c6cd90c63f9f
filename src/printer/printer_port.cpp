#include "printer/printer_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "clock/monotonic_clock.h"
#include "file_storage/quiet_write.h"

#if defined(__linux__)
#include <linux/lp.h>
#endif

namespace orbalix {
namespace {

constexpr const char* DEFAULT_DEVICE = "/dev/lp0";
constexpr int POLL_SLICE_MS = 100;
constexpr int STEP_MS = 10;
constexpr int TERM_GRACE_MS = 1000;
// How long a command is watched after it starts for the shell ending at once because the
// command is not there or cannot run; a shell reports that within a few milliseconds.
constexpr int START_WINDOW_MS = 200;
// The most a pipe destination may hold unread, as a printer's own small buffer would: a
// pipe's kernel buffer (64 KiB) takes a whole report, so a command that never reads would
// otherwise accept every byte and the user would never hear of it.
constexpr int PIPE_UNREAD_LIMIT = 512;
constexpr int DRAIN_STEP_MS = 2;
// A file is written in pieces of this size: a whole report of 50 entries is one or two.
constexpr std::size_t FILE_PIECE = 64 * 1024;

int ms_left(std::int64_t deadline) {
    return static_cast<int>(std::max<std::int64_t>(deadline - monotonic_ms(), 0));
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

bool only_blanks(std::string_view command) {
    return command.find_first_not_of(" \t\n") == std::string_view::npos;
}

std::string seconds(int ms) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", ms / 1000.0);
    return text;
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
    const bool opened = destination_.empty()  ? open_path(DEFAULT_DEVICE, false)
                        : is_command()        ? start_command()
                                              : open_path(destination_.c_str(), true);
    if (!opened) {
        const std::string where = destination_.empty() ? DEFAULT_DEVICE : destination_;
        failed_.push_back("cannot print to " + where + ": " + cause_);
        cause_.clear();
    }
    return opened;
}

bool PrinterPort::open_path(const char* path, bool create) {
    // Non-blocking, so that a stalled device becomes a time-out instead of a hang. The
    // default device is never created: a missing /dev/lp0 is a printer that is not there.
    const int flags =
        O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC | O_NONBLOCK | (create ? O_CREAT : 0);
    fd_ = ::open(path, flags, 0666);
    if (fd_ < 0) {
        cause_ = std::strerror(errno);
        return false;
    }
    parallel_port_ = reads_port_lines(fd_);
    struct stat info {};
    const bool known = fstat(fd_, &info) == 0;
    pipe_ = known && S_ISFIFO(info.st_mode);
    file_ = known && S_ISREG(info.st_mode);
    return true;
}

bool PrinterPort::start_command() {
    const char* const command = destination_.c_str() + 1;
    if (only_blanks(command)) {
        cause_ = "the command is empty";
        return false;
    }
    fd_ = command_.start(command);
    if (fd_ < 0) {
        cause_ = "/bin/sh cannot be started";
        return false;
    }
    pipe_ = true;
    if (command_.ends_within(START_WINDOW_MS) && command_.could_not_start()) {
        const std::string why = command_.failure() + ": the shell cannot find or run it";
        close();
        cause_ = why;
        return false;
    }
    return true;
}

std::uint8_t PrinterPort::put(std::uint8_t byte) {
    const std::uint8_t status = attempt(byte);
    stalled_ = (status & 0x01) != 0;  // the time-out bit
    if (status == PORT_ACCEPTED) cause_.clear();
    return status;
}

std::uint8_t PrinterPort::attempt(std::uint8_t byte) {
    if (fd_ < 0 && !command_.started() && !restart_)
        return fault(PORT_IO_ERROR, "the printer is not open");
    if (file_) return file_put(byte);
    if (is_command()) {
        if (const std::uint8_t status = command_status(); status != PORT_ACCEPTED) return status;
    }
    if (!holds_text_ && left_out_at_empty_destination(byte, encoding_)) return PORT_ACCEPTED;
    const char character = static_cast<char>(byte);
    std::size_t done = 0;
    if (const std::uint8_t status = send({&character, 1}, done); status != PORT_ACCEPTED)
        return status;
    if (is_command()) {
        report_ += character;
        sent_ = report_.size();
    }
    return PORT_ACCEPTED;
}

// A running command that has taken all the report so far; it is started again (and given
// the report from its start) after it ended or was stopped.
std::uint8_t PrinterPort::command_status() {
    if (restart_) {
        if (const std::uint8_t status = restart_command(); status != PORT_ACCEPTED) return status;
    }
    // One that ended having taken every byte sent is judged by its status at the end.
    if (command_.ended() && (sent_ < report_.size() || unread_bytes(fd_) > 0)) {
        restart_ = true;
        const std::string failure = command_.failure();
        return fault(PORT_IO_ERROR, failure.empty()
                                        ? "the command ended before it took the whole report"
                                        : failure + " before it took the whole report");
    }
    return send(report_, sent_);
}

std::uint8_t PrinterPort::restart_command() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    command_.stop(TERM_GRACE_MS);
    restart_ = false;
    sent_ = 0;
    holds_text_ = false;
    fd_ = command_.start(destination_.c_str() + 1);
    if (fd_ < 0) {
        restart_ = true;
        return fault(PORT_IO_ERROR, "/bin/sh cannot be started");
    }
    return PORT_ACCEPTED;
}

std::uint8_t PrinterPort::send(std::string_view bytes, std::size_t& done) {
    // A stall is a stall time in which nothing was taken.
    std::int64_t deadline = monotonic_ms() + timeouts_.stall_ms;
    bool said_ready = false;
    while (done < bytes.size()) {
        if (pipe_ && !reader_keeps_up(deadline)) return stall_fault();
        const std::size_t piece = std::min(bytes.size() - done,
                                           pipe_ ? std::size_t{PIPE_UNREAD_LIMIT} : bytes.size());
        const ssize_t written = write_without_signals(fd_, bytes.data() + done, piece);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
            holds_text_ = true;
            said_ready = false;
            deadline = monotonic_ms() + timeouts_.stall_ms;
            continue;
        }
        const int error = written < 0 ? errno : EAGAIN;
        if (error == EINTR) continue;
        if (error != EAGAIN && error != EWOULDBLOCK) return write_fault(error);
        if (ms_left(deadline) == 0) return stall_fault();
        // A parallel-port device reports ready whether it is or not: do not spin on it.
        if (said_ready) sleep_ms(std::min(STEP_MS, ms_left(deadline)));
        pollfd writable{fd_, POLLOUT, 0};
        said_ready = poll(&writable, 1, std::min(ms_left(deadline), POLL_SLICE_MS)) > 0;
        if (command_.started() && command_.ended()) return write_fault(EPIPE);
    }
    return PORT_ACCEPTED;
}

bool PrinterPort::reader_keeps_up(std::int64_t deadline) const {
    while (unread_bytes(fd_) > PIPE_UNREAD_LIMIT) {
        if (command_.started() && command_.ended()) return true;  // the write meets the broken pipe
        const int left = ms_left(deadline);
        if (left == 0) return false;
        sleep_ms(std::min(DRAIN_STEP_MS, left));
    }
    return true;
}

std::uint8_t PrinterPort::file_put(std::uint8_t byte) {
    if (!locked_) {
        if (!lock_file(monotonic_ms() + timeouts_.stall_ms))
            return fault(PORT_TIME_OUT, "another program held the file locked for " +
                                            seconds(timeouts_.stall_ms));
        locked_ = true;
        // Judged under the lock: another program's report may have just been appended.
        struct stat info {};
        holds_text_ = fstat(fd_, &info) == 0 && info.st_size > 0;
    }
    if (!holds_text_ && left_out_at_empty_destination(byte, encoding_)) return PORT_ACCEPTED;
    if (unwritten_.size() >= FILE_PIECE) {
        if (const std::uint8_t status = flush_file(); status != PORT_ACCEPTED) return status;
    }
    unwritten_ += static_cast<char>(byte);
    holds_text_ = true;
    return PORT_ACCEPTED;
}

// Waits for the file's exclusive lock until the deadline. A file system that has no locks
// is printed to without one.
bool PrinterPort::lock_file(std::int64_t deadline) {
    for (;;) {
        if (flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return true;
        const int left = ms_left(deadline);
        if (left == 0) return false;
        sleep_ms(std::min(STEP_MS, left));
    }
}

std::uint8_t PrinterPort::flush_file() {
    std::size_t done = 0;
    std::uint8_t status = PORT_ACCEPTED;
    while (done < unwritten_.size()) {
        const ssize_t written =
            write_without_signals(fd_, unwritten_.data() + done, unwritten_.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EINTR) {
            continue;
        } else {
            status = write_fault(written < 0 ? errno : EIO);
            break;
        }
    }
    unwritten_.erase(0, done);  // what was written is never written again
    return status;
}

std::uint8_t PrinterPort::finish() {
    std::uint8_t status = PORT_ACCEPTED;
    if (file_)
        status = flush_file();
    else if (is_command())
        status = finish_command();
    if (status == PORT_ACCEPTED) cause_.clear();
    return status;
}

// The whole report sent, the command's input closed, and the command ending with status 0.
std::uint8_t PrinterPort::finish_command() {
    if (!command_.started() && !restart_) return PORT_ACCEPTED;  // finished already
    if (fd_ >= 0 || restart_) {
        if (const std::uint8_t status = command_status(); status != PORT_ACCEPTED) return status;
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!command_.ends_within(timeouts_.exit_ms)) {
        command_.stop(TERM_GRACE_MS);
        restart_ = true;
        return fault(PORT_TIME_OUT, "the command did not end within " +
                                        seconds(timeouts_.exit_ms) +
                                        " of the report's end and was stopped");
    }
    if (const std::string failure = command_.failure(); !failure.empty()) {
        command_.stop(TERM_GRACE_MS);
        restart_ = true;
        return fault(PORT_IO_ERROR, failure);
    }
    // Whatever it left running in its group (a job it put in the background) goes with it.
    command_.stop(TERM_GRACE_MS);
    return PORT_ACCEPTED;
}

PrintEncoding PrinterPort::encoding() const {
    return encoding_;
}

void PrinterPort::close() {
    // A file's last piece is written unless the print was given up at a fault.
    if (file_ && cause_.empty()) static_cast<void>(flush_file());
    if (fd_ >= 0) ::close(fd_);  // a file's lock goes with it
    fd_ = -1;
    // A command that has its input closed should end by itself (not one whose last byte
    // timed out: it takes nothing); then whatever is left of its group is ended with it.
    if (command_.started()) {
        static_cast<void>(command_.ends_within(stalled_ ? 0 : timeouts_.exit_ms));
        command_.stop(TERM_GRACE_MS);
    }
    if (!cause_.empty()) failed_.push_back("printing to " + destination_ + " failed: " + cause_);
    cause_.clear();
    parallel_port_ = pipe_ = file_ = locked_ = stalled_ = holds_text_ = restart_ = false;
    report_.clear();
    sent_ = 0;
    unwritten_.clear();
}

std::uint8_t PrinterPort::fault(std::uint8_t status, std::string cause) {
    cause_ = std::move(cause);
    return status;
}

std::uint8_t PrinterPort::write_fault(int error) {
    if (is_command() && (error == EPIPE || command_.ended())) {
        restart_ = true;
        const std::string failure = command_.failure();
        return fault(PORT_IO_ERROR, failure.empty()
                                        ? "the command stopped reading before the end of the report"
                                        : failure + " before it took the whole report");
    }
    return fault(with_port_lines(status_for_write_error(error)), std::strerror(error));
}

std::uint8_t PrinterPort::stall_fault() {
    return fault(with_port_lines(PORT_TIME_OUT),
                 "nothing was taken for " + seconds(timeouts_.stall_ms));
}

// On a parallel-port device the port's own status lines join the fault.
std::uint8_t PrinterPort::with_port_lines(std::uint8_t status) const {
    return parallel_port_
               ? static_cast<std::uint8_t>(status | status_for_port_lines(port_lines(fd_)))
               : status;
}

}  // namespace orbalix
