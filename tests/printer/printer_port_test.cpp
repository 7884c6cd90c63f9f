#include "printer/printer_port.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <signal.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "printer/port_helpers.h"
#include "support/bounded_wait.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

// Every byte value, the report's line feed, form feed and µ (0xE6) among them.
std::string all_bytes() {
    std::string bytes;
    for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
    return bytes + "\f\n\xE6g\n";
}

// Whether process pid has ended within two seconds (gone, or a zombie of a parent that is
// not this process).
bool process_ends(pid_t pid) {
    for (int i = 0; i < 200; ++i) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        const auto state = text.rfind(") ");
        if (!stat.is_open() || state == std::string::npos || text[state + 2] == 'Z') return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(PrinterPort, FileReceivesTheExactBytesAppended) {
    const TempFolder folder;
    const auto file = folder.path() / "report.prn";
    for (int report = 0; report < 2; ++report) {  // created the first time, appended to the second
        PrinterPort port(file.c_str());
        ASSERT_TRUE(port.open());
        EXPECT_EQ(put_all(port, all_bytes()), PORT_ACCEPTED);
        port.close();
    }
    EXPECT_EQ(read_all(file), all_bytes() + all_bytes());
}

TEST(PrinterPort, FullDeviceIsOutOfPaperOnEveryRetry) {
    PrinterPort port("/dev/full");
    ASSERT_TRUE(port.open());
    EXPECT_EQ(port.put('x'), 0x30);
    EXPECT_EQ(port.put('x'), 0x30) << "a retry writes again";
}

TEST(PrinterPort, DestinationsThatCannotBeOpened) {
    const TempFolder folder;
    const auto missing = folder.path() / "no such folder" / "report.prn";
    PrinterPort port(missing.c_str());
    EXPECT_FALSE(port.open());
    EXPECT_EQ(port.put('x'), PORT_IO_ERROR) << "nothing is open";
    EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));

    // A folder is not a report file: it cannot be opened, and nothing is made inside it.
    PrinterPort folder_port(folder.path().c_str());
    EXPECT_FALSE(folder_port.open());
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));

    // Unset or empty means /dev/lp0, which is never created where it is missing.
    if (!std::filesystem::exists("/dev/lp0")) {
        EXPECT_FALSE(PrinterPort(nullptr).open());
        EXPECT_FALSE(PrinterPort("").open());
        EXPECT_FALSE(std::filesystem::exists("/dev/lp0"));
    }
}

TEST(PrinterPort, CommandReceivesTheExactBytesOnItsInput) {
    const TempFolder folder;
    const std::string command = "|cat > '" + (folder.path() / "out.prn").string() + "'";
    PrinterPort port(command.c_str());
    ASSERT_TRUE(port.open());
    EXPECT_EQ(put_all(port, all_bytes()), PORT_ACCEPTED);
    port.close();  // waits for the command to finish
    EXPECT_EQ(read_all(folder.path() / "out.prn"), all_bytes());
    EXPECT_TRUE(no_child_left());
}

TEST(PrinterPort, StalledCommandTimesOutAndIsStoppedAtOnce) {
    // sleep never reads: the port waits, then reports a time-out; a command that has stopped
    // taking bytes is not given the exit wait of one that took them all.
    PrinterPort port("|sleep 60", PrinterTimeouts{200, 60'000});
    ASSERT_TRUE(port.open());
    EXPECT_EQ(put_all(port, std::string(1 << 20, 'x')), PORT_TIME_OUT);
    const auto before = std::chrono::steady_clock::now();
    port.close();
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(5));
    EXPECT_TRUE(no_child_left());
}

TEST(PrinterPort, StalledPipeTimesOutLongBeforeItsBufferIsFull) {
    // A report far smaller than a pipe holds: the stall still shows, as it would on a printer.
    const TempFolder folder;
    const std::string fifo = (folder.path() / "stalled.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string commands[] = {"|sleep 60", fifo};
    for (const std::string& destination : commands) {
        // The FIFO's reader holds it open and never reads.
        const int reader = destination == fifo ? ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK) : -1;
        PrinterPort port(destination.c_str(), PrinterTimeouts{200, 200});
        ASSERT_TRUE(port.open()) << destination;
        EXPECT_EQ(put_all(port, std::string(2000, 'x')), PORT_TIME_OUT) << destination;
        port.close();
        if (reader >= 0) ::close(reader);
        EXPECT_TRUE(no_child_left()) << destination;
    }
}

// A report begins each page with a form feed. As text, the feed before the first page would
// make an empty page: it is left out where the destination holds nothing yet, and kept
// where it parts a report from the one before it in a file. Code page 437 keeps every byte.
TEST(PrinterPort, Utf8LeavesOutOnlyAFormFeedBeforeAnythingElse) {
    const std::string report = "\f\nPAGE 1\n\fPAGE 2\n";
    struct Row {
        PrintEncoding encoding;
        bool to_command;
        std::string expected;  // after two reports
    };
    const Row rows[] = {
        {PrintEncoding::UTF8, false, report.substr(1) + report},
        {PrintEncoding::UTF8, true, report.substr(1)},  // each command gets one report
        {PrintEncoding::CP437, false, report + report},
        {PrintEncoding::CP437, true, report},
    };
    for (const Row& row : rows) {
        const TempFolder folder;
        const auto out = folder.path() / "report.txt";
        const std::string destination =
            row.to_command ? "|cat > '" + out.string() + "'" : out.string();
        for (int copies = 0; copies < 2; ++copies) {
            PrinterPort port(destination.c_str(), PrinterTimeouts{}, row.encoding);
            ASSERT_TRUE(port.open()) << destination;
            EXPECT_EQ(put_all(port, report), PORT_ACCEPTED) << destination;
            port.close();
        }
        EXPECT_EQ(read_all(out), row.expected) << destination;
    }
}

TEST(PrinterPort, CommandThatCannotStartCannotBeOpened) {
    const TempFolder folder;
    const auto not_executable = folder.path() / "not-executable";
    std::ofstream(not_executable) << "echo never\n";
    std::string run_not_executable = "|";
    run_not_executable += not_executable.string();
    const std::string commands[] = {"|", "|  ", "|/no/such/cmd", run_not_executable,
                                    "|no-such-command-anywhere --flag"};
    for (const std::string& command : commands) {
        PrinterPort port(command.c_str());
        EXPECT_FALSE(port.open()) << command;
        EXPECT_TRUE(no_child_left()) << command;
    }
    // A command that runs and then fails is a printer fault, not a printer that is missing.
    PrinterPort failing("|exit 3");
    ASSERT_TRUE(failing.open());
    EXPECT_EQ(failing.put('x'), PORT_IO_ERROR);
}

TEST(PrinterPort, WholeProcessGroupOfACommandEndsWithThePrint) {
    const TempFolder folder;
    const std::string pid_file = (folder.path() / "job.pid").string();
    struct Row {
        std::string command;
        PrinterTimeouts timeouts;
    };
    const Row rows[] = {
        // The shell is gone at once; its background job would be left under init.
        {"|sleep 1000 & echo $! > '" + pid_file + "'; exit 0", {}},
        // The report taken in full; the job it started is ended when the print is over.
        {"|sleep 1000 & echo $! > '" + pid_file + "'; cat > /dev/null", {}},
        // A job that ignores the polite signal is killed after the grace.
        {"|trap '' TERM; sleep 1000 & echo $! > '" + pid_file + "'; wait", {200, 200}},
    };
    for (const Row& r : rows) {
        std::filesystem::remove(pid_file);
        PrinterPort port(r.command.c_str(), r.timeouts);
        ASSERT_TRUE(port.open()) << r.command;
        static_cast<void>(put_all(port, "report\f"));
        pid_t job = 0;
        ASSERT_TRUE(wait_until([&] {
            std::ifstream(pid_file) >> job;
            return job != 0;
        })) << r.command << ": the job never said its number";
        const auto before = std::chrono::steady_clock::now();
        port.close();
        EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(3)) << r.command;
        EXPECT_TRUE(process_ends(job)) << r.command;
        EXPECT_TRUE(no_child_left()) << r.command;
        if (!process_ends(job)) kill(job, SIGKILL);
    }
}

TEST(PrinterTimeouts, FromTheSetting) {
    struct Row {
        const char* setting;
        int stall_ms;
        int exit_ms;
    };
    const Row rows[] = {
        {"300,1000", 300, 1000}, {"1,600000", 1, 600000},
        // Anything else leaves both at their defaults.
        {nullptr, 5000, 10000}, {"", 5000, 10000}, {"300", 5000, 10000},
        {"300,", 5000, 10000}, {",1000", 5000, 10000}, {"0,1000", 5000, 10000},
        {"300,600001", 5000, 10000}, {"-1,1000", 5000, 10000}, {"300,1000,5", 5000, 10000},
        {"300 ,1000", 5000, 10000}, {"300,1000ms", 5000, 10000}, {"99999999999,1", 5000, 10000},
    };
    for (const Row& r : rows) {
        const PrinterTimeouts t = printer_timeouts_from(r.setting);
        EXPECT_EQ(t.stall_ms, r.stall_ms) << (r.setting ? r.setting : "unset");
        EXPECT_EQ(t.exit_ms, r.exit_ms) << (r.setting ? r.setting : "unset");
    }
}

TEST(PrinterStatus, FromWriteErrorsAndPortLines) {
    EXPECT_EQ(status_for_write_error(ENOSPC), 0x30);
    EXPECT_EQ(status_for_write_error(EIO), 0x18);
    EXPECT_EQ(status_for_write_error(EPIPE), 0x18);
    EXPECT_EQ(status_for_write_error(EAGAIN), 0x11);
    EXPECT_EQ(status_for_write_error(ETIMEDOUT), 0x11);

    struct Row {
        int lines;
        std::uint8_t bios;
    };
    static constexpr Row ROWS[] = {
        {0xD8, 0x90},  // idle and ready: not busy, selected, no error
        {0x78, 0x30},  // busy, out of paper
        {0xC0, 0x88},  // off line with an error
        {0x1F, 0x50},  // busy, acknowledging; the low bits carry nothing
    };
    for (const Row& r : ROWS) EXPECT_EQ(status_for_port_lines(r.lines), r.bios) << r.lines;
}

}  // namespace
}  // namespace orbalix
