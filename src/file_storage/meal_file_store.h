#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "console/meal_storage.h"

namespace orbalix {

// The meal file of a running program: held under an exclusive lock for the run, read once at
// the start, and written whole after each change of the meal. The lock is an flock on a lock
// file beside the meal file's target (".NAME.lock"), so that it holds while the meal file
// itself does not exist yet and across the renames that replace it.
class MealFileStore final : public MealStorage {
public:
    MealFileStore(std::string path, std::string lock_path, int lock_fd);
    // Removes the lock file and releases the lock.
    ~MealFileStore() override;
    MealFileStore(const MealFileStore&) = delete;
    MealFileStore& operator=(const MealFileStore&) = delete;

    // Writes text durably in place of the file (through symlinks, keeping its mode).
    [[nodiscard]] bool keep(std::string_view text) override;
    // Why the last keep failed, for a person, such as "cannot write today.meal: No space left
    // on device"; empty when it did not fail.
    [[nodiscard]] const std::string& last_failure() const { return last_failure_; }

private:
    std::string path_;
    std::string lock_path_;
    int lock_fd_;
    std::string last_failure_;
};

// Removes the lock file of the meal file held now, if there is one. Safe to call from a
// signal handler: a program ended by a signal leaves no lock file behind (the lock itself
// ends with the process).
void remove_meal_lock_file();

// A meal file opened for a run, or why it cannot be.
struct MealFileOpening {
    std::unique_ptr<MealFileStore> store;  // null when refused
    std::string bytes;                     // what the file holds; empty when it does not exist yet
    std::string failure;                   // when refused: the cause, such as "not a regular file"
};

// Opens the meal file at path for a run: a path that leads to something other than a regular
// file is refused without being opened for reading, then the lock is taken (refused while
// another program holds it), then at most max_bytes + 1 bytes are read, so that a larger
// file is seen to be larger. A path that names nothing yet opens as an empty file.
[[nodiscard]] MealFileOpening open_meal_file(const std::string& path, std::size_t max_bytes);

}  // namespace orbalix
