#include "table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "formatted.h"

namespace orbalix {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::string failure(const char* what, const std::string& path) {
    return formatted("cannot %s %s: %s", what, path.c_str(), std::strerror(errno));
}

bool write_all(int fd, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FileContent read_whole_file(const std::string& path) {
    FileContent content;
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        content.error = formatted("cannot read %s: it is a folder", path.c_str());
        return content;
    }
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        content.error = failure("open", path);
        return content;
    }
    char buffer[65536];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) content.bytes.append(buffer, n);
    if (std::ferror(file.get())) {
        content.error = failure("read", path);
        return content;
    }
    content.ok = true;
    return content;
}

std::string write_file_atomically(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string hidden = ".";
    hidden += target.filename().string();
    hidden += ".XXXXXX";
    std::string temporary = (folder / hidden).string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return failure("create a file in", folder.string());
    // mkstemp makes the file readable by its owner only; a table is an ordinary file.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    bool ok = ::fchmod(fd, 0666 & ~mask) == 0 && write_all(fd, bytes) && ::fsync(fd) == 0;
    std::string error = ok ? "" : failure("write", temporary);
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = failure("write", temporary);
    }
    if (ok && ::rename(temporary.c_str(), path.c_str()) != 0) {
        ok = false;
        error = failure("rename the new table to", path);
    }
    if (!ok) ::unlink(temporary.c_str());
    return error;
}

}  // namespace orbalix
