#pragma once

#include <string>
#include <vector>

namespace orbalix {

// The whole content of a file, or the reason it could not be read.
struct FileContent {
    bool ok = false;
    std::string bytes;
    std::string error;
};

// Reads the whole file at path.
[[nodiscard]] FileContent read_whole_file(const std::string& path);

// Writes bytes to path so that nothing half-written is ever seen there: into a new file in
// the same folder, flushed to disk, then renamed over path. Returns an empty text on
// success, else the reason, and path is then unchanged.
[[nodiscard]] std::string write_file_atomically(const std::string& path, const std::string& bytes);

}  // namespace orbalix
