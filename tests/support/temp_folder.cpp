/*
 * Gives a test its own current directory and cleans it up afterwards. The current directory
 * belongs to the whole process, so objects that overlap must end in reverse order.
 */
#include "support/temp_folder.h"

#include <cstdlib>
#include <string>

namespace orbalix {

TempFolder::TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "orbalix-test-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside pattern itself, so path_ is set only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    path_ = pattern;
    std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ec;
    // A test may have taken away write permission, without which the folder's entries could not be
    // removed.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(path_, ec);
}

std::set<std::string> names_here() {
    std::set<std::string> names;
    for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator("."))
        names.insert(e.path().filename());
    return names;
}

}  // namespace orbalix
