#include "ending_signals.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "file_storage/durable_file.h"

namespace orbalix {
namespace {

namespace fs = std::filesystem;

// A fresh folder under the temporary folder, removed with all it holds when it goes.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern = (fs::temp_directory_path() / "nutrdat-signal-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    fs::path path;
};

// A signal that arrives while a table is being written ends nutrdat as that signal ends it,
// and the new file it was writing is gone: the folder holds the old table alone.
TEST(EndingSignals, ASignalDuringAWriteRemovesTheNewFile) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGUSR1, SIGALRM, SIGXCPU, SIGRTMIN + 3}) {
        const ScratchFolder scratch;
        const fs::path& folder = scratch.path;
        const std::string table = (folder / "t.dat").string();
        { std::FILE* f = std::fopen(table.c_str(), "w"); std::fputs("old", f); std::fclose(f); }
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(::inotify_add_watch(watch, folder.c_str(), IN_CREATE), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            clean_up_on_ending_signals();
            // Far more bytes than can be written before the signal comes: untouched pages of
            // an anonymous mapping cost no memory.
            constexpr std::size_t SIZE = std::size_t{1} << 30;
            void* zeros = ::mmap(nullptr, SIZE, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (zeros == MAP_FAILED) std::_Exit(10);
            (void)write_file_durably(table, std::string_view(static_cast<const char*>(zeros), SIZE));
            std::_Exit(11);
        }
        alignas(inotify_event) char event[sizeof(inotify_event) + 256];
        ASSERT_GT(::read(watch, event, sizeof event), 0);  // the new file is there
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(watch);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
        std::vector<std::string> left;
        for (const fs::directory_entry& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
        EXPECT_EQ(left, std::vector<std::string>{"t.dat"}) << signal;
    }
}

}  // namespace
}  // namespace orbalix
