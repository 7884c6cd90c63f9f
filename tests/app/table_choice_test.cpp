/*
 * Checks which food table is picked at start-up and what is reported when loading it fails.
 * choose_food_table is run in a fresh folder for each row, because its answer depends on the files
 * there. load_failure_report is a function of its arguments, so its tests build a FoodFileResult
 * by hand and need no files.
 */
#include "app/table_choice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "support/food_fixtures.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

// A name that was given wins without a look at the disk. Next comes nutr.dat in the current
// folder, then the one in the installed folder, and if neither exists the answer is still
// "nutr.dat", so that the load itself reports the failure.
TEST(ChooseFoodTable, NamedThenHereThenInstalled) {
    struct Row {
        const char* what;
        std::function<void()> make;  // run in a fresh folder that holds share/ (empty)
        std::string_view named;
        std::string_view installed_folder;
        std::string chosen;
    };
    const auto here = [] { write_file("nutr.dat", "x"); };
    const auto installed = [] { write_file("share/nutr.dat", "x"); };
    const Row rows[] = {
        {"named wins over both",
         [&] {
             here();
             installed();
         },
         "t.dat", "share", "t.dat"},
        {"a named table need not exist", [] {}, "missing.dat", "share", "missing.dat"},
        {"here wins over installed",
         [&] {
             here();
             installed();
         },
         "", "share", "nutr.dat"},
        {"a broken table here still wins",
         [&] {
             // The link points to nothing, so a check that follows links would find no file and go
             // on to the installed table. The link itself must count as being here.
             std::filesystem::create_symlink("gone", "nutr.dat");
             installed();
         },
         "", "share", "nutr.dat"},
        {"installed when none is here", installed, "", "share", "share/nutr.dat"},
        {"not installed: nutr.dat, which fails", [] {}, "", "", "nutr.dat"},
        {"installed folder without a table", [] {}, "", "share", "nutr.dat"},
    };
    for (const Row& r : rows) {
        TempFolder folder;
        // Has to come before make, which may write a file into share.
        std::filesystem::create_directory("share");
        r.make();
        EXPECT_EQ(choose_food_table(r.named, r.installed_folder), r.chosen) << r.what;
    }
}

TEST(LoadFailureReport, SaysMessageCauseAndWhereTheTablesAre) {
    FoodFileResult missing;
    missing.outcome = FoodFileOutcome::OPEN_FAILED;
    missing.error = ENOENT;
    const std::string report = load_failure_report("my.dat", missing, "/opt/x/share/orbalix");
    EXPECT_TRUE(
        report.starts_with("orbalix: Error Opening NUTR.DAT: my.dat: No such file or directory\n"))
        << report;
    EXPECT_NE(report.find("in /opt/x/share/orbalix once installed and in data/ of the source tree"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("  orbalix /opt/x/share/orbalix/ifct2017/nutr.dat\n"), std::string::npos)
        << report;
    EXPECT_TRUE(report.ends_with("\n"));
}

TEST(LoadFailureReport, ControlBytesOfTheNameAreNotSentToTheTerminal) {
    FoodFileResult short_file;
    short_file.outcome = FoodFileOutcome::READ_FAILED;
    short_file.bytes_read = 3;
    const std::string report = load_failure_report("a\x1b]2;x\x07\n.dat", short_file, "/s\x1b");
    EXPECT_TRUE(report.starts_with("orbalix: Error Reading NUTR.DAT: a?]2;x??.dat: 3 bytes, "))
        << report;
    // The cast matters where char is signed: a byte from 0x80 up would be negative and fail the
    // comparison.
    for (const char c : report) EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20);
}

}  // namespace
}  // namespace orbalix
