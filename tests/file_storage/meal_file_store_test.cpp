#include "file_storage/meal_file_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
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

TEST(MealFileStore, HoldsTheLockForTheRunAndReadsWhatTheFileHolds) {
    const TempFolder folder;
    {
        MealFileOpening first = open_meal_file("t.meal", 10);
        ASSERT_TRUE(first.store) << first.failure;
        EXPECT_EQ(first.bytes, "");                        // no file yet: an empty meal
        EXPECT_EQ(names_here(), std::set<std::string>{".t.meal.lock"});
        EXPECT_EQ(open_meal_file("t.meal", 10).failure, "locked by another program");
        ASSERT_EQ(::symlink("t.meal", "link.meal"), 0);  // the same meal by another name
        EXPECT_EQ(open_meal_file("link.meal", 10).failure, "locked by another program");
        ASSERT_TRUE(first.store->keep("12 APPLE\n"));
        EXPECT_EQ(read_all("t.meal"), "12 APPLE\n");
    }
    EXPECT_EQ(names_here(), (std::set<std::string>{"link.meal", "t.meal"}));  // the lock file goes with the lock

    write_file("t.meal", "0123456789abcdef");
    MealFileOpening again = open_meal_file("link.meal", 10);
    ASSERT_TRUE(again.store) << again.failure;
    EXPECT_EQ(again.bytes, "0123456789a");                 // one byte past the bound shows it is larger
    ASSERT_TRUE(again.store->keep("1 BREAD\n"));
    EXPECT_TRUE(fs::is_symlink("link.meal"));              // written through the symlink
    EXPECT_EQ(read_all("t.meal"), "1 BREAD\n");
}

TEST(MealFileStore, RefusesWhatIsNotARegularFileWithoutOpeningIt) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir("dir.meal", 0700), 0);
    ASSERT_EQ(::mkfifo("fifo.meal", 0600), 0);  // opening it for reading would wait for a writer
    for (const char* path : {"dir.meal", "fifo.meal", "/dev/null"}) {
        const MealFileOpening opening = open_meal_file(path, 10);
        EXPECT_FALSE(opening.store) << path;
        EXPECT_EQ(opening.failure, "not a regular file") << path;
    }
    EXPECT_EQ(names_here(), (std::set<std::string>{"dir.meal", "fifo.meal"}));
}

// Runs body in a child process with a small tmpfs mounted on folder (directly as root, in
// a user namespace otherwise); the child's status, or -1 when no tmpfs could be mounted.
template <typename Body>
int on_small_tmpfs(const fs::path& folder, Body body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWNS) != 0) {
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) ::_exit(100);
            std::ofstream("/proc/self/setgroups") << "deny";
            std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
            std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
        }
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(100);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) != 100 ? WEXITSTATUS(status) : -1;
}

// Fills the file system of the current folder until a write fails with ENOSPC.
bool fill_the_disk() {
    const int fd = ::open("filler", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string block(4096, 'x');
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

TEST(MealFileStore, AWriteToAFullDiskFailsAndLeavesTheLastMealKept) {
    const TempFolder folder;
    ASSERT_EQ(::mkdir("small", 0700), 0);
    const int status = on_small_tmpfs(folder.path() / "small", [] {
        if (::chdir("small") != 0) return false;
        MealFileOpening opening = open_meal_file("t.meal", 10);
        if (!opening.store || !opening.store->keep("12 APPLE\n") || !fill_the_disk()) return false;
        const bool refused = !opening.store->keep(std::string(8192, '#'));
        return refused && opening.store->last_failure() == "cannot write t.meal: No space left on device" &&
               read_all("t.meal") == "12 APPLE\n" &&
               names_here() == std::set<std::string>{".t.meal.lock", "filler", "t.meal"} &&
               ::unlink("filler") == 0 && opening.store->keep("12 APPLE\n3 BREAD\n") &&
               read_all("t.meal") == "12 APPLE\n3 BREAD\n";
    });
    if (status < 0) GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace orbalix
