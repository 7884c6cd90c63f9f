/*
 * Checks that a durable write either puts the complete new bytes at a path or reports the step and
 * errno that stopped it, leaving the old file as it was. Each test works on relative names inside
 * its own temporary folder, sets up the target, calls write_file_durably, then looks at contents,
 * mode, owner or links. Listing the folder afterwards shows whether a leftover file remains. Umask
 * and the file size limit belong to the whole process, so tests that change them put them back.
 */
#include "file_storage/durable_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "support/food_fixtures.h"
#include "support/temp_folder.h"

namespace orbalix {
namespace {

namespace fs = std::filesystem;

// Follows symlinks, and the mask drops the file type bits but keeps setuid, setgid and sticky. If
// stat fails, the expectation is recorded and the zeroed struct yields 0.
mode_t mode_of(const char* path) {
    struct stat st {};
    EXPECT_EQ(::stat(path, &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(DurableFile, NewAndReplacedFilesHoldTheBytesAndNothingElseIsLeft) {
    const TempFolder folder;
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(write_file_durably("t.dat", "first").ok());
    EXPECT_EQ(read_all("t.dat"), "first");
    EXPECT_EQ(mode_of("t.dat"), 0644u);  // a new file: 0666 less the umask

    // With umask 022 a fresh file would get 0644, which is none of these, so a match proves the
    // mode came from the file being replaced.
    for (const mode_t mode : {0600u, 0640u, 0755u}) {
        ASSERT_EQ(::chmod("t.dat", mode), 0);
        ASSERT_TRUE(write_file_durably("t.dat", "again").ok()) << mode;
        EXPECT_EQ(mode_of("t.dat"), mode);
    }
    // Empty contents are a valid write: the five bytes of "again" must give way to a file of
    // length zero.
    ASSERT_TRUE(write_file_durably("t.dat", "").ok());
    EXPECT_EQ(read_all("t.dat"), "");
    EXPECT_EQ(names_here(), std::set<std::string>{"t.dat"});
    ::umask(mask);
}

TEST(DurableFile, KeepsTheOwnerWhereTheProcessMayGiveIt) {
    if (::geteuid() != 0) GTEST_SKIP() << "only a privileged process may give a file away";
    const TempFolder folder;
    write_file("theirs.dat", "old");
    // A file newly created by root would belong to user 0, so these ids can only survive if the
    // write hands them on.
    ASSERT_EQ(::chown("theirs.dat", 4321, 4322), 0);
    ASSERT_TRUE(write_file_durably("theirs.dat", "new").ok());
    struct stat st {};
    ASSERT_EQ(::stat("theirs.dat", &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

TEST(DurableFile, WritesThroughSymlinksToTheirTarget) {
    const TempFolder folder;
    fs::create_directory("real");
    write_file("real/t.dat", "old");
    ASSERT_EQ(::chmod("real/t.dat", 0600), 0);
    fs::create_symlink("real/t.dat", "link");      // relative to the link's folder
    fs::create_symlink(fs::absolute("link"), "chain");  // a symlink to a symlink
    // The target counts from the link's folder, so the write must create real/new.dat; a new.dat
    // in the working folder would show up in the listing below.
    fs::create_symlink("new.dat", "real/dangling");     // a target that does not exist yet

    ASSERT_TRUE(write_file_durably("chain", "via chain").ok());
    EXPECT_TRUE(fs::is_symlink("chain"));
    EXPECT_TRUE(fs::is_symlink("link"));
    EXPECT_EQ(read_all("real/t.dat"), "via chain");
    EXPECT_EQ(mode_of("real/t.dat"), 0600u);

    ASSERT_TRUE(write_file_durably("real/dangling", "created").ok());
    EXPECT_TRUE(fs::is_symlink("real/dangling"));
    EXPECT_EQ(read_all("real/new.dat"), "created");
    EXPECT_EQ(names_here(), (std::set<std::string>{"chain", "link", "real"}));

    // A link that names itself never resolves, so the write stops at FIND, before creating
    // anything.
    fs::create_symlink("loop", "loop");
    const DurableWriteResult looped = write_file_durably("loop", "x");
    EXPECT_EQ(looped.step, DurableWriteStep::FIND);
    EXPECT_EQ(looped.error, ELOOP);
}

TEST(DurableFile, RefusesToSplitAHardLinkUnlessAsked) {
    const TempFolder folder;
    write_file("a.dat", "shared");
    fs::create_hard_link("a.dat", "b.dat");
    const DurableWriteResult refused = write_file_durably("a.dat", "mine");
    EXPECT_EQ(refused.step, DurableWriteStep::HARD_LINKED);
    EXPECT_EQ(refused.error, EMLINK);
    EXPECT_EQ(durable_write_message("a.dat", refused),
              "will not write a.dat: it has other names (hard links), which a new file would part from it");
    EXPECT_EQ(read_all("a.dat"), "shared");

    // With the option set, a.dat becomes a separate file while b.dat keeps the old contents.
    ASSERT_TRUE(write_file_durably("a.dat", "mine", {.split_hard_link = true}).ok());
    EXPECT_EQ(read_all("a.dat"), "mine");
    EXPECT_EQ(read_all("b.dat"), "shared");
}

TEST(DurableFile, RefusesWhatIsNotARegularFile) {
    const TempFolder folder;
    fs::create_directory("folder");
    fs::create_symlink("/dev/null", "device");
    for (const char* path : {"folder", "device"}) {
        const DurableWriteResult refused = write_file_durably(path, "x");
        EXPECT_EQ(refused.step, DurableWriteStep::NOT_REGULAR) << path;
        EXPECT_EQ(durable_write_message(path, refused),
                  std::string("will not write ") + path + ": it exists and is not a regular file");
    }
    // A missing target is fine, but a missing parent folder is not: it fails at CREATE, and the
    // message names the folder.
    const DurableWriteResult no_folder = write_file_durably("none/t.dat", "x");
    EXPECT_EQ(no_folder.step, DurableWriteStep::CREATE);
    EXPECT_EQ(no_folder.error, ENOENT);
    EXPECT_EQ(durable_write_message("none/t.dat", no_folder),
              "cannot create a file in none: No such file or directory");
    EXPECT_TRUE(fs::is_symlink("device"));
}

// A write that fails half-way (here past the file size limit, where SIGXFSZ at its default
// would end the process) leaves the old file whole and no new file beside it.
TEST(DurableFile, AWriteThatFailsLeavesTheOldFileAndNoNewOne) {
    const TempFolder folder;
    write_file("t.dat", "the old table");
    rlimit before{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    // Only the soft limit drops, so an unprivileged process can raise it again. The 10000 bytes
    // below cross 4096 part way.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const DurableWriteResult failed = write_file_durably("t.dat", std::string(10000, 'x'));
    // Restored before the checks, since a failing assertion would leave the test with the limit
    // still in force.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &before), 0);
    EXPECT_EQ(failed.step, DurableWriteStep::WRITE);
    EXPECT_EQ(failed.error, EFBIG);
    EXPECT_EQ(durable_write_message("t.dat", failed), "cannot write t.dat: File too large");
    EXPECT_EQ(read_all("t.dat"), "the old table");
    EXPECT_EQ(names_here(), std::set<std::string>{"t.dat"});
}

}  // namespace
}  // namespace orbalix
