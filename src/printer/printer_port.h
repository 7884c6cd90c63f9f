#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "console/printer_device.h"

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
// output discarded); unset or empty, /dev/lp0. Each byte is written on its own and its
// outcome known before the next; the report comes already in the encoding the port reads.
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
    // Releases the destination: closes it, and for a command waits for it to end (not when
    // its last byte timed out), then ends whatever is left of its process group, politely
    // and after a short grace by force, so that no process is left behind.
    std::uint8_t finish() override;
    void close() override;
    // The encoding it was made with: in UTF-8 a form feed that would come before anything
    // else the destination holds is left out, since it would only make an empty first page.
    [[nodiscard]] PrintEncoding encoding() const override;

private:
    [[nodiscard]] std::uint8_t attempt(std::uint8_t byte);
    [[nodiscard]] bool open_path(const char* path, bool create);
    [[nodiscard]] bool start_command(const char* command);
    [[nodiscard]] bool command_exited() const;
    [[nodiscard]] bool wait_for_command(int timeout_ms) const;
    [[nodiscard]] bool command_could_not_start() const;
    // Waits until a pipe's reader has taken all but a few of the bytes sent, as a printer
    // takes them; false when it has not by the deadline (a stalled destination).
    [[nodiscard]] bool reader_keeps_up(std::chrono::steady_clock::time_point deadline) const;
    [[nodiscard]] std::uint8_t fault_status(int error) const;
    void end_command();

    std::string destination_;
    PrinterTimeouts timeouts_;
    PrintEncoding encoding_;
    int fd_ = -1;
    int command_pid_ = -1;
    bool parallel_port_ = false;
    bool pipe_ = false;  // a command's input or a FIFO: its unread bytes are watched
    bool stalled_ = false;  // the last byte timed out: the destination takes nothing
    bool holds_text_ = false;  // the destination has been sent something (a file: or held it)
};

}  // namespace orbalix
