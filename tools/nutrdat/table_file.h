#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

#include "csv_reader.h"

namespace orbalix {

// Which file a path leads to: its device and inode, so that two names of one file compare
// equal.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The content of a file, or the reason it could not be read.
struct FileContent {
    bool ok = false;
    std::string bytes;     // at most the limit asked for
    bool longer = false;   // the file holds more than that
    FileIdentity identity;
    std::string error;
};

// What a file must be to be read.
enum class FileKind {
    REGULAR,   // a regular file: a table, read whole
    ANY,       // also a pipe or a device, read as a stream (a folder is refused)
};

// Reads at most limit bytes of the file at path, and one more to tell whether it is longer.
[[nodiscard]] FileContent read_file(const std::string& path, std::size_t limit, FileKind kind);

// A file open for reading as a stream, closed when it goes.
class InputFile final : public ByteSource {
public:
    InputFile() = default;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() override;

    // Opens path; an empty text on success, else the reason.
    [[nodiscard]] std::string open(const std::string& path, FileKind kind);
    long read(char* buffer, std::size_t size) override;
    [[nodiscard]] const FileIdentity& identity() const { return identity_; }

private:
    int fd_ = -1;
    FileIdentity identity_;
};

// Writes bytes to path durably (see write_file_durably): never half-written, through a
// symlink, the replaced file's mode kept, a file with other names refused unless
// split_hard_link. Refuses a path that exists and is not a regular file (a device, a folder)
// and a path that leads to one of the inputs. Returns an empty text on success, else the
// reason, and path is then unchanged.
[[nodiscard]] std::string write_output_file(const std::string& path, const std::string& bytes,
                                            const std::vector<FileIdentity>& inputs,
                                            bool split_hard_link);

}  // namespace orbalix
