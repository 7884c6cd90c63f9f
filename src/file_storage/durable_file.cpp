#include "file_storage/durable_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>

#include "file_storage/quiet_write.h"

namespace orbalix {
namespace {

// The new file of the write under way, for remove_unfinished_durable_file. Set and cleared
// with every signal blocked, so that a handler sees either no file or a whole name.
char unfinished_name[PATH_MAX];
volatile std::sig_atomic_t unfinished = 0;

constexpr int MOST_SYMLINKS = 40;

// Every signal blocked for the life of the value: the steps that create or rename the new
// file and record it are one step for a signal handler.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t all;
        sigfillset(&all);
        pthread_sigmask(SIG_BLOCK, &all, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_{};
};

std::string folder_of(const std::string& file) {
    const std::size_t slash = file.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : file.substr(0, slash);
}

// The file that path leads to through its symlinks (path itself when it is none, or names
// nothing yet); 0, or the errno of the failure.
int follow_symlinks(const std::string& path, std::string& file) {
    file = path;
    for (int hops = 0;; ++hops) {
        struct stat st {};
        if (::lstat(file.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(st.st_mode)) return 0;
        if (hops == MOST_SYMLINKS) return ELOOP;
        char target[PATH_MAX];
        const ssize_t n = ::readlink(file.c_str(), target, sizeof target);
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) == sizeof target) return ENAMETOOLONG;
        const std::string to(target, static_cast<std::size_t>(n));
        file = to.front() == '/' || file.find('/') == std::string::npos ? to
                                                                       : folder_of(file) + "/" + to;
    }
}

// Creates the new file beside file, with an unguessable name, and records it as unfinished;
// the descriptor, or -1 with errno set.
int create_beside(const std::string& file, mode_t mode) {
    const std::size_t slash = file.rfind('/');
    const std::string stem = (slash == std::string::npos ? std::string() : file.substr(0, slash + 1)) +
                             "." + file.substr(slash == std::string::npos ? 0 : slash + 1) + ".";
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t SUFFIX = 8;
    if (stem.size() + SUFFIX >= sizeof unfinished_name) {
        errno = ENAMETOOLONG;
        return -1;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[SUFFIX];
        if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
            for (std::size_t i = 0; i < SUFFIX; ++i)
                random[i] = static_cast<unsigned char>((::getpid() >> i) ^ (attempt * 37 + static_cast<int>(i)));
        }
        std::string name = stem;
        for (const unsigned char r : random) name += LETTERS[r % (sizeof LETTERS - 1)];
        const SignalsHeld held;
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            std::memcpy(unfinished_name, name.c_str(), name.size() + 1);
            unfinished = 1;
            return fd;
        }
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

int write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Past the file size limit the write fails with EFBIG instead of ending the process.
        const ssize_t n = write_without_signals(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

// The new file given the old one's owner, group and mode, so far as the process may.
void take_over_attributes(int fd, const struct stat& old) {
    // Giving a file away needs privilege; keeping the owner and setting the group often does
    // not. chown clears the set-user-ID bits, so the mode comes after it.
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)!::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    (void)!::fchmod(fd, old.st_mode & 07777);
}

int sync_folder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A folder that may be written but not read cannot be opened to flush; nothing better
    // can be done for it.
    if (fd < 0) return errno == EACCES ? 0 : errno;
    int error = ::fsync(fd) == 0 ? 0 : errno;
    if (error == EINVAL) error = 0;  // a file system that has nothing to flush for a folder
    ::close(fd);
    return error;
}

DurableWriteResult failure(DurableWriteStep step, int error, std::string file) {
    return {error, step, std::move(file)};
}

}  // namespace

DurableWriteResult write_file_durably(const std::string& path, std::string_view bytes,
                                      const DurableWriteOptions& options) {
    std::string file;
    if (const int error = follow_symlinks(path, file); error != 0)
        return failure(DurableWriteStep::FIND, error, path);
    struct stat old {};
    bool replacing = ::stat(file.c_str(), &old) == 0;
    if (!replacing && errno != ENOENT) return failure(DurableWriteStep::FIND, errno, file);
    if (replacing && !S_ISREG(old.st_mode)) return failure(DurableWriteStep::NOT_REGULAR, EEXIST, file);
    if (replacing && old.st_nlink > 1 && !options.split_hard_link)
        return failure(DurableWriteStep::HARD_LINKED, EMLINK, file);

    const std::string folder = folder_of(file);
    const int fd = create_beside(file, replacing ? 0600 : 0666);
    if (fd < 0) return failure(DurableWriteStep::CREATE, errno, folder);
    if (replacing) take_over_attributes(fd, old);
    int error = write_all(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) error = errno;
    if (::close(fd) != 0 && error == 0) error = errno;
    DurableWriteResult result;
    {
        const SignalsHeld held;
        if (error == 0 && ::rename(unfinished_name, file.c_str()) != 0) {
            error = errno;
            result = failure(DurableWriteStep::RENAME, error, file);
        } else if (error != 0) {
            result = failure(DurableWriteStep::WRITE, error, file);
        }
        if (error != 0) ::unlink(unfinished_name);
        unfinished = 0;
    }
    if (error != 0) return result;
    if (const int synced = sync_folder(folder); synced != 0)
        return failure(DurableWriteStep::SYNC_FOLDER, synced, folder);
    return {};
}

int durable_write_target(const std::string& path, std::string& file) { return follow_symlinks(path, file); }

void remove_unfinished_durable_file() {
    if (unfinished == 0) return;
    ::unlink(unfinished_name);
    unfinished = 0;
}

std::string durable_write_message(const std::string& path, const DurableWriteResult& result) {
    const std::string cause = std::strerror(result.error);
    switch (result.step) {
        case DurableWriteStep::DONE: return {};
        case DurableWriteStep::FIND:
        case DurableWriteStep::WRITE: return "cannot write " + path + ": " + cause;
        case DurableWriteStep::NOT_REGULAR:
            return "will not write " + path + ": it exists and is not a regular file";
        case DurableWriteStep::HARD_LINKED:
            return "will not write " + path +
                   ": it has other names (hard links), which a new file would part from it";
        case DurableWriteStep::CREATE: return "cannot create a file in " + result.file + ": " + cause;
        case DurableWriteStep::RENAME:
            return "cannot put the new file in place of " + path + ": " + cause;
        case DurableWriteStep::SYNC_FOLDER:
            return "cannot flush the folder " + result.file + " to disk: " + cause;
    }
    return cause;
}

}  // namespace orbalix
