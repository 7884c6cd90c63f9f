// Reports printed to a regular file: whole under the file's lock, and the file's own faults.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "printer/port_helpers.h"
#include "printer/printer_port.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

// Two programs print to one file at once, in UTF-8. The second waits for the first one's
// lock (a time-out while it is held, then Retry), and its form feed, which parts its report
// from the first, is judged once it holds the lock: the file was empty when it opened it.
TEST(ReportFile, TwoPrintsAtOnceAppendTwoWholeReports) {
    const TempFolder folder;
    const std::string file = (folder.path() / "report.txt").string();
    const std::string first = "\fFIRST PAGE\n\fFIRST TOTALS\n";
    const std::string second = "\fSECOND PAGE\n\fSECOND TOTALS\n";
    PrinterPort one(file.c_str(), PrinterTimeouts{200, 200}, PrintEncoding::UTF8);
    PrinterPort two(file.c_str(), PrinterTimeouts{200, 200}, PrintEncoding::UTF8);
    ASSERT_TRUE(one.open());
    ASSERT_TRUE(two.open());
    EXPECT_EQ(put_all(one, first.substr(0, 8)), PORT_ACCEPTED);
    EXPECT_EQ(two.put('\f'), PORT_TIME_OUT) << "the first holds the file";
    EXPECT_EQ(put_all(one, first.substr(8)), PORT_ACCEPTED);
    EXPECT_EQ(one.finish(), PORT_ACCEPTED);
    one.close();
    EXPECT_EQ(put_all(two, second), PORT_ACCEPTED) << "Retry, once the file is free";
    EXPECT_EQ(two.finish(), PORT_ACCEPTED);
    two.close();
    EXPECT_EQ(read_all(file), first.substr(1) + second);
    EXPECT_TRUE(two.failed_prints().empty());
}

// Over the file size limit, the write fails (SIGXFSZ at its default would end the program)
// and the print is a fault on every Retry; what the file took is not written again. Run in a
// child, so that the limit stays there.
TEST(ReportFile, OverTheFileSizeLimitIsAFaultOnEveryRetry) {
    const TempFolder folder;
    const std::string file = (folder.path() / "report.prn").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{1000, 1000};
        setrlimit(RLIMIT_FSIZE, &limit);
        PrinterPort port(file.c_str());
        bool as_expected = port.open() && put_all(port, std::string(5000, 'x')) == PORT_ACCEPTED;
        as_expected = as_expected && port.finish() == PORT_IO_ERROR;
        as_expected = as_expected && port.finish() == PORT_IO_ERROR;
        port.close();
        as_expected = as_expected && port.failed_prints().size() == 1;
        _exit(as_expected ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(std::filesystem::file_size(file), 1000u);
}

}  // namespace
}  // namespace orbalix
