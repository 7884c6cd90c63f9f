#include "file_storage/meal_file_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <utility>

#include "file_storage/durable_file.h"

namespace orbalix {
namespace {

// The lock file of the store that holds its lock, for remove_meal_lock_file; one at a time.
char held_lock_path[PATH_MAX];
volatile std::sig_atomic_t lock_held = 0;

MealFileOpening refused(std::string cause) { return {nullptr, {}, std::move(cause)}; }

// ".NAME.lock" beside file.
std::string lock_path_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return file.substr(0, name) + "." + file.substr(name) + ".lock";
}

// Takes the lock of lock_path and returns its descriptor, or -1 with errno set (EWOULDBLOCK
// while another program holds it). A program that gives the lock up removes the lock file, so
// a lock taken on a file that has meanwhile lost its name is let go and taken again on the
// file that now has it.
int take_lock(const std::string& lock_path) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Read-only is enough for flock, and lets others who share the meal file's folder
        // open a lock file that one of them made.
        const int fd = ::open(lock_path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd < 0) return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return -1;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(lock_path.c_str(), &named) == 0 &&
            held.st_dev == named.st_dev && held.st_ino == named.st_ino)
            return fd;
        ::close(fd);
    }
    errno = EWOULDBLOCK;
    return -1;
}

// Reads at most limit bytes of fd into bytes; 0, or the errno of a failed read.
int read_bounded(int fd, std::size_t limit, std::string& bytes) {
    bytes.resize(limit);
    std::size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, bytes.data() + got, limit - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return 0;
}

}  // namespace

MealFileStore::MealFileStore(std::string path, std::string lock_path, int lock_fd)
    : path_(std::move(path)), lock_path_(std::move(lock_path)), lock_fd_(lock_fd) {
    if (lock_path_.size() < sizeof held_lock_path) {
        std::memcpy(held_lock_path, lock_path_.c_str(), lock_path_.size() + 1);
        lock_held = 1;
    }
}

MealFileStore::~MealFileStore() {
    // An ending signal (a hang-up as the program leaves) must find the lock file either still
    // to be removed or removed, never in between, so signals wait for the two steps.
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    (void)sigprocmask(SIG_BLOCK, &all, &before);
    // Removed while still held, so that no other program can hold a lock on it meanwhile.
    ::unlink(lock_path_.c_str());
    lock_held = 0;
    (void)sigprocmask(SIG_SETMASK, &before, nullptr);
    ::close(lock_fd_);
}

void remove_meal_lock_file() {
    if (lock_held != 0) ::unlink(held_lock_path);
}

bool MealFileStore::keep(std::string_view text) {
    // A meal file with other names is parted from them rather than left unsaved: the meal
    // goes to the name the program was given.
    const DurableWriteResult result = write_file_durably(path_, text, {.split_hard_link = true});
    last_failure_ = result.ok() ? std::string() : durable_write_message(path_, result);
    return result.ok();
}

MealFileOpening open_meal_file(const std::string& path, std::size_t max_bytes) {
    std::string target;
    if (const int error = durable_write_target(path, target); error != 0) return refused(std::strerror(error));
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT) return refused(std::strerror(errno));
    if (exists && !S_ISREG(st.st_mode)) return refused("not a regular file");

    const std::string lock_path = lock_path_of(target);
    const int lock_fd = take_lock(lock_path);
    if (lock_fd < 0 && errno == EWOULDBLOCK) return refused("locked by another program");
    if (lock_fd < 0) return refused("cannot make its lock file " + lock_path + ": " + std::strerror(errno));
    MealFileOpening opening{std::make_unique<MealFileStore>(path, lock_path, lock_fd), {}, {}};

    // O_NONBLOCK: something that has become a FIFO since the check does not hang the start.
    const int fd = ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0 && errno == ENOENT) return opening;
    if (fd < 0) return refused(std::strerror(errno));
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : -1;
    if (error == 0) error = read_bounded(fd, max_bytes + 1, opening.bytes);
    ::close(fd);
    if (error == -1) return refused("not a regular file");
    if (error != 0) return refused(std::strerror(error));
    return opening;
}

}  // namespace orbalix
