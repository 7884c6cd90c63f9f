#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace orbalix {

// A fresh empty folder that is the current directory for the life of the object; the
// previous current directory comes back and the folder is removed afterwards.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// Every name in the current folder, so that a test sees what a step left behind.
[[nodiscard]] std::set<std::string> names_here();

}  // namespace orbalix
