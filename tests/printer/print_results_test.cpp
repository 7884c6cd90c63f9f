// What a print command's own outcome does to the print: its exit status, its death, and a
// Retry that starts it again with the whole report.
#include <gtest/gtest.h>

#include <signal.h>

#include <string>

#include "printer/port_helpers.h"
#include "printer/printer_port.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

constexpr PrinterTimeouts SHORT{300, 300};

// Sends the report and finishes it, answering Retry at every fault up to retries times; the
// last status.
std::uint8_t print_retrying(PrinterPort& port, std::string_view report, int retries) {
    for (const char c : report) {
        std::uint8_t status = port.put(static_cast<std::uint8_t>(c));
        while (status != PORT_ACCEPTED && retries-- > 0) status = port.put(static_cast<std::uint8_t>(c));
        if (status != PORT_ACCEPTED) return status;
    }
    std::uint8_t status = port.finish();
    while (status != PORT_ACCEPTED && retries-- > 0) status = port.finish();
    return status;
}

TEST(PrintResults, CommandThatTakesTheReportThenFailsIsAFault) {
    const TempFolder folder;
    struct Row {
        std::string command;
        std::uint8_t status;
        std::string cause;
    };
    const Row rows[] = {
        {"|cat > taken.txt; exit 3", PORT_IO_ERROR, "the command ended with status 3"},
        {"|cat > taken.txt; kill -KILL $$", PORT_IO_ERROR, "the command was ended by signal 9"},
        {"|cat > taken.txt; sleep 60", PORT_TIME_OUT, "did not end within 0.3 s"},
        {"|cat > taken.txt", PORT_ACCEPTED, ""},
    };
    for (const Row& row : rows) {
        std::filesystem::remove("taken.txt");
        PrinterPort port(row.command.c_str(), SHORT);
        ASSERT_TRUE(port.open()) << row.command;
        EXPECT_EQ(put_all(port, "REPORT\n"), PORT_ACCEPTED) << row.command;
        EXPECT_EQ(port.finish(), row.status) << row.command;
        if (row.status == PORT_ACCEPTED) {
            EXPECT_EQ(port.finish(), PORT_ACCEPTED) << "a print finished stays finished";
        }
        port.close();
        EXPECT_EQ(read_all("taken.txt"), "REPORT\n") << row.command << ": it had the report";
        EXPECT_TRUE(no_child_left()) << row.command;
        if (row.cause.empty()) {
            EXPECT_TRUE(port.failed_prints().empty()) << row.command;
        } else {
            ASSERT_EQ(port.failed_prints().size(), 1u) << row.command;
            EXPECT_NE(port.failed_prints()[0].find(row.cause), std::string::npos)
                << port.failed_prints()[0];
            EXPECT_NE(port.failed_prints()[0].find(row.command), std::string::npos);
        }
    }
}

// The command fails the first time it runs (at the end, or part way through the report)
// and works the second: after one Retry the second run has had the whole report.
TEST(PrintResults, RetryRunsTheCommandAgainWithTheWholeReport) {
    const TempFolder folder;
    const std::string first_time_fails[] = {
        "|if [ -e ran ]; then cat > out.txt; else touch ran; cat > /dev/null; exit 1; fi",
        "|if [ -e ran ]; then cat > out.txt; else touch ran; head -c 5 > /dev/null; fi",
        "|if [ -e ran ]; then cat > out.txt; else touch ran; exit 0; fi",
    };
    const std::string report = long_report();
    for (const std::string& command : first_time_fails) {
        std::filesystem::remove("ran");
        std::filesystem::remove("out.txt");
        PrinterPort port(command.c_str(), SHORT);
        ASSERT_TRUE(port.open()) << command;
        EXPECT_EQ(print_retrying(port, report, 1), PORT_ACCEPTED) << command;
        port.close();
        EXPECT_TRUE(read_all("out.txt") == report)
            << command << ": " << read_all("out.txt").size() << " bytes of " << report.size();
        EXPECT_TRUE(port.failed_prints().empty()) << command << ": the print succeeded";
        EXPECT_TRUE(no_child_left()) << command;
    }
}

TEST(PrintResults, EachPrintGivenUpLeavesOneLine) {
    PrinterPort port("|exit 4", SHORT);
    for (int print = 0; print < 2; ++print) {
        ASSERT_TRUE(port.open());
        EXPECT_NE(print_retrying(port, "REPORT\n", 3), PORT_ACCEPTED);
        port.close();
    }
    ASSERT_EQ(port.failed_prints().size(), 2u);
    EXPECT_NE(port.failed_prints()[1].find("status 4"), std::string::npos)
        << port.failed_prints()[1];
    EXPECT_TRUE(no_child_left());
}

// Whatever SIGPIPE's disposition, a command that stops reading is a fault, not the end of
// the program, and the disposition is the same after the print as before it.
TEST(PrintResults, SigpipeKeepsItsDispositionThroughAPrint) {
    struct sigaction by_default {};
    by_default.sa_handler = SIG_DFL;
    struct sigaction before {};
    ASSERT_EQ(sigaction(SIGPIPE, &by_default, &before), 0);
    PrinterPort port("|head -c 5 > /dev/null", SHORT);
    ASSERT_TRUE(port.open());
    EXPECT_EQ(put_all(port, long_report()), PORT_IO_ERROR);
    port.close();
    struct sigaction after {};
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, SIG_DFL);
    sigset_t waiting;
    sigpending(&waiting);
    EXPECT_FALSE(sigismember(&waiting, SIGPIPE));
    sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
}  // namespace orbalix
