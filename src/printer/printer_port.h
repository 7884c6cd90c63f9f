#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/printer_device.h"
#include "printer/print_command.h"

namespace orbalix {

// The BIOS printer status bytes the port answers with. The faults carry the selected bit
// (0x10) as a real port reports it, so none of them equals the accepted status.
inline constexpr std::uint8_t PORT_ACCEPTED = 0x10;
inline constexpr std::uint8_t PORT_OUT_OF_PAPER = 0x30;
inline constexpr std::uint8_t PORT_IO_ERROR = 0x18;
inline constexpr std::uint8_t PORT_TIME_OUT = 0x11;

// How long the port waits for the world, in milliseconds.
struct PrinterTimeouts {
    int stall_ms = 5000;  // for a destination that takes no byte, before a time-out status
    int exit_ms = 10000;  // for a command to end after its input closed, before it is stopped;
                          // one whose last byte timed out is stopped at once
};

// The time-outs that ORBALIX_PRINTER_TIMEOUTS sets, "STALL_MS,EXIT_MS": two whole numbers of
// milliseconds, each from 1 to 600000 (tests set short ones); unset or anything else, the
// defaults.
[[nodiscard]] PrinterTimeouts printer_timeouts_from(const char* setting);

// The status for a write that failed with this errno value: ENOSPC out of paper, EAGAIN and
// ETIMEDOUT time-out, anything else an I/O error.
[[nodiscard]] std::uint8_t status_for_write_error(int error);

// The BIOS status bits for a parallel port's status lines as the LPGETSTATUS ioctl reads
// them (not busy, acknowledge, paper out, selected, I/O error; the low three bits clear).
[[nodiscard]] std::uint8_t status_for_port_lines(int lines);

// The first parallel port on a POSIX system: where ORBALIX_LPT1 sends the report. A path (a
// device, or a file that is created if missing and appended to) or "|command" (run by
// /bin/sh in a process group of its own, with the report on its standard input and its
// output discarded); unset or empty, /dev/lp0. The report comes already in the encoding the
// destination reads.
//
// A device or a pipe takes each byte on its own, and its outcome is known before the next.
// A regular file takes the report whole: it is locked (flock, exclusive) from the first
// byte to the end of the print, so that two programs printing to one file each append a
// whole report, and written in large pieces; a lock that another holds for longer than the
// stall time is a time-out. A command's own outcome is part of the print: one that ends
// before the report is whole, ends with a status other than 0 or by a signal, or does not
// end within the exit wait is a fault, and the next attempt (a byte, or finish) starts it
// again and sends it the whole report. Devices and files never get an accepted byte twice.
//
// Each print that ends in a fault (the user gave up) leaves one line saying why.
class PrinterPort : public PrinterDevice {
public:
    // destination: the value of ORBALIX_LPT1, or nullptr when it is unset.
    explicit PrinterPort(const char* destination);
    // The same with other waiting times, and the encoding the destination reads.
    PrinterPort(const char* destination, PrinterTimeouts timeouts,
                PrintEncoding encoding = PrintEncoding::CP437);
    // Releases the destination if it is still held.
    ~PrinterPort() override;
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // Whether the destination can be opened for writing; nothing is sent. A command cannot
    // be opened when it is empty, or when the shell ends at once with status 126 or 127
    // (not executable, not found) without having read a byte. A destination still held is
    // released first.
    [[nodiscard]] bool open() override;
    // Sends one byte and returns the BIOS printer status byte (0x10 when it was accepted);
    // each call is a fresh attempt, so a refused byte can be sent again.
    [[nodiscard]] std::uint8_t put(std::uint8_t byte) override;
    // The report is whole: a file gets what is still to be written, a command its end of
    // input, and then it must end with status 0. 0x10 when the print is done, else a fault.
    [[nodiscard]] std::uint8_t finish() override;
    // Releases the destination: closes it (a file's lock goes with it), and for a command
    // waits for it to end (not when its last byte timed out), then ends whatever is left of
    // its process group, politely and after a short grace by force, so that no process is
    // left behind.
    void close() override;
    // The encoding it was made with: in UTF-8 a form feed that would come before anything
    // else the destination holds is left out, since it would only make an empty first page.
    [[nodiscard]] PrintEncoding encoding() const override;

    // One line for each print that ended in a fault or could not be opened: where it went
    // and why, for standard error once the terminal is given back.
    [[nodiscard]] const std::vector<std::string>& failed_prints() const { return failed_; }

private:
    [[nodiscard]] std::uint8_t attempt(std::uint8_t byte);
    [[nodiscard]] bool open_path(const char* path, bool create);
    [[nodiscard]] bool start_command();
    // Starts the command anew for a report sent again from its first byte.
    [[nodiscard]] std::uint8_t restart_command();
    // 0x10 when the command runs and has taken the report so far (started again first when
    // it had failed); a fault when it has ended too early or takes nothing.
    [[nodiscard]] std::uint8_t command_status();
    [[nodiscard]] std::uint8_t finish_command();
    // Takes a byte into the file's next piece, under the file's lock.
    [[nodiscard]] std::uint8_t file_put(std::uint8_t byte);
    // Writes what the file has not been given yet; what it took is never written again.
    [[nodiscard]] std::uint8_t flush_file();
    [[nodiscard]] bool lock_file(std::int64_t deadline);
    // Writes bytes from done on, as a printer takes them; done counts what was taken. A
    // stall time in which nothing is taken is a time-out.
    [[nodiscard]] std::uint8_t send(std::string_view bytes, std::size_t& done);
    // Waits until a pipe's reader has taken all but a few of the bytes sent, as a printer
    // takes them; false when it has not by the deadline (a stalled destination).
    [[nodiscard]] bool reader_keeps_up(std::int64_t deadline) const;
    // Each fault keeps its cause for the line of a print given up, and returns its status.
    [[nodiscard]] std::uint8_t fault(std::uint8_t status, std::string cause);
    [[nodiscard]] std::uint8_t write_fault(int error);
    [[nodiscard]] std::uint8_t stall_fault();
    [[nodiscard]] std::uint8_t with_port_lines(std::uint8_t status) const;
    [[nodiscard]] bool is_command() const {
        return !destination_.empty() && destination_.front() == '|';
    }

    std::string destination_;
    PrinterTimeouts timeouts_;
    PrintEncoding encoding_;
    int fd_ = -1;
    bool parallel_port_ = false;
    bool pipe_ = false;  // a command's input or a FIFO: its unread bytes are watched
    bool file_ = false;  // a regular file: written in pieces, under its lock
    bool locked_ = false;
    bool stalled_ = false;  // the last byte timed out: the destination takes nothing
    bool holds_text_ = false;  // the destination has been sent something (a file: or held it)
    PrintCommand command_;
    bool restart_ = false;     // the command has ended or was stopped: start it again
    std::string report_;       // a command's report so far, for the command started again
    std::size_t sent_ = 0;     // how much of report_ the running command has taken
    std::string unwritten_;    // a file's accepted bytes not yet written
    std::string cause_;        // why the last attempt failed; empty after a success
    std::vector<std::string> failed_;
};

}  // namespace orbalix
