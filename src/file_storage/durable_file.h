#pragma once

#include <string>
#include <string_view>

namespace orbalix {

// How a durable write treats the file it replaces.
struct DurableWriteOptions {
    // A file with other names (hard links) is replaced by a new file under this name alone,
    // which parts it from the others; without this the write is refused.
    bool split_hard_link = false;
};

// The step at which a durable write stopped.
enum class DurableWriteStep {
    DONE,         // the new bytes are in place and on disk
    FIND,         // following the path and its symlinks to the file to replace
    NOT_REGULAR,  // the path leads to something other than a regular file (a folder, a device)
    HARD_LINKED,  // the file has other names and splitting them was not asked for
    CREATE,       // making the new file in the folder
    WRITE,        // writing the new file and flushing it to disk
    RENAME,       // putting the new file in place of the old
    SYNC_FOLDER,  // flushing the folder: the new file is in place, but a power cut may undo it
};

// What a durable write did: error is 0 when it was done, else the errno of the failure
// (ENOSPC, EFBIG, EACCES ...; EEXIST for NOT_REGULAR, EMLINK for HARD_LINKED); file is what
// the step concerns: the folder for CREATE and SYNC_FOLDER, else the file written, reached
// through any symlinks.
struct DurableWriteResult {
    int error = 0;
    DurableWriteStep step = DurableWriteStep::DONE;
    std::string file;
    [[nodiscard]] bool ok() const { return error == 0; }
};

// Writes bytes to path so that the path holds either the old bytes or the new, never a part:
// a new file in the same folder, flushed to disk, renamed over the old one, then the folder
// flushed. A symlink is written through to its target (a dangling one creates it). The new
// file keeps the replaced file's mode, and its owner and group where the process may give
// them; a new path gets 0666 less the umask. SIGXFSZ is ignored while the write runs, so that
// a file size limit fails the write with EFBIG instead of ending the process. On any failure
// the new file is removed and the old one is untouched. One durable write runs at a time in
// a process (the signal-safe clean-up below knows of one).
[[nodiscard]] DurableWriteResult write_file_durably(const std::string& path, std::string_view bytes,
                                                    const DurableWriteOptions& options = {});

// The file that path leads to through its symlinks, in file (path itself when it is no
// symlink, or names nothing yet): the file a durable write to path replaces. Returns 0, or
// the errno of the failure (ELOOP after 40 symlinks).
[[nodiscard]] int durable_write_target(const std::string& path, std::string& file);

// Removes the new file of a durable write that is under way, if there is one. Safe to call
// from a signal handler: a program that ends on a signal calls it so that no half-written
// file is left beside the one it was to replace.
void remove_unfinished_durable_file();

// A line for a person about the write to path (as the caller named it): what could not be
// done, where and why, e.g. "cannot write nutr.dat: No space left on device".
[[nodiscard]] std::string durable_write_message(const std::string& path,
                                                const DurableWriteResult& result);

}  // namespace orbalix
