/*
 * Reads input files up to a size limit and writes output files without replacing an input. Opening
 * an input records the device and inode of what was opened, and write_output_file compares its
 * target with the identities it is given. Opening and writing report a failure as text, with an
 * empty string for success.
 */
#include "table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "file_storage/durable_file.h"
#include "formatted.h"

namespace orbalix {
namespace {

// Reads errno, so it has to run right after the failed call, before another one such as close can
// change it.
std::string failure(const char* what, const std::string& path) {
    return formatted("cannot %s %s: %s", what, path.c_str(), std::strerror(errno));
}

// Opens path for reading, then looks at what it is through the descriptor, so that the file
// judged is the file read. Where only a regular file will do, the open does not wait (a FIFO
// with no writer would block it); a stream waits for its writer, as any reader of a pipe does.
int open_input(const std::string& path, FileKind kind, FileIdentity& identity, std::string& error) {
    const int waiting = kind == FileKind::REGULAR ? O_NONBLOCK : 0;
    const int fd = ::open(path.c_str(), O_RDONLY | waiting | O_CLOEXEC);
    if (fd < 0) {
        error = failure("open", path);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = failure("read", path);
    } else if (S_ISDIR(st.st_mode)) {
        error = formatted("cannot read %s: it is a folder", path.c_str());
    } else if (kind == FileKind::REGULAR && !S_ISREG(st.st_mode)) {
        error = formatted("cannot read %s: not a regular file", path.c_str());
    } else {
        identity = {st.st_dev, st.st_ino};
        // The flag was needed just for the open; it is cleared so that the descriptor handed out
        // blocks on reads. If that fails, the file counts as unreadable and is closed.
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0) return fd;
        error = failure("read", path);
    }
    ::close(fd);
    return -1;
}

}  // namespace

FileContent read_file(const std::string& path, std::size_t limit, FileKind kind) {
    FileContent content;
    InputFile file;
    content.error = file.open(path, kind);
    if (!content.error.empty()) return content;
    content.identity = file.identity();
    char buffer[65536];
    // Reads up to one byte past the limit, to tell a file that just fits from a longer one. With a
    // limit of 100, a file of 100 bytes ends on a read of 0, while one of 101 fills the extra
    // byte, is cut back to 100 and gets longer set, with ok still true.
    while (content.bytes.size() <= limit) {
        const std::size_t room = std::min(sizeof buffer, limit + 1 - content.bytes.size());
        const long n = file.read(buffer, room);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            content.error = failure("read", path);
            return content;
        }
        if (n == 0) break;
        content.bytes.append(buffer, static_cast<std::size_t>(n));
    }
    if (content.bytes.size() > limit) {
        content.bytes.resize(limit);
        content.longer = true;
    }
    content.ok = true;
    return content;
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::string InputFile::open(const std::string& path, FileKind kind) {
    std::string error;
    fd_ = open_input(path, kind, identity_, error);
    return error;
}

// Hands back the raw result: 0 at the end, negative on failure with errno left for the caller,
// which read_file uses to retry after EINTR.
long InputFile::read(char* buffer, std::size_t size) {
    return static_cast<long>(::read(fd_, buffer, size));
}

std::string write_output_file(const std::string& path, const std::string& bytes,
                              const std::vector<FileIdentity>& inputs, bool split_hard_link) {
    struct stat st {};
    // stat follows symbolic links, so a link to an input, or another hard link to it, is
    // recognised even though the path differs. This must come before the write, which would
    // replace the input's content. A path that stat cannot find goes on to the write as a new
    // file.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        std::find(inputs.begin(), inputs.end(), FileIdentity{st.st_dev, st.st_ino}) != inputs.end())
        return formatted("will not write %s: it is one of the inputs", path.c_str());
    const DurableWriteResult written = write_file_durably(path, bytes, {split_hard_link});
    if (written.ok()) return {};
    std::string message = durable_write_message(path, written);
    if (written.step == DurableWriteStep::HARD_LINKED) message += " (--split-hard-link writes it anyway)";
    return message;
}

}  // namespace orbalix
