/*
 * Finds the bundled tables from the path of the running executable, falling back on the folder set
 * at build time when no installed table is found there.
 */
#include "app/installed_tables.h"

#include <filesystem>
#include <system_error>

namespace orbalix {

std::string installed_table_folder() {
    std::error_code ec;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    const std::filesystem::path folder =
        (program.parent_path() / ORBALIX_TABLES_FROM_PROGRAM).lexically_normal();
    if (!std::filesystem::is_regular_file(folder / "nutr.dat", ec)) return {};
    std::string text = folder.string();
    // choose_food_table adds its own "/" before the file name, so a trailing one is dropped.
    if (text.ends_with('/')) text.pop_back();
    return text;
}

std::string bundled_table_folder() {
    const std::string installed = installed_table_folder();
    return installed.empty() ? std::string{ORBALIX_CONFIGURED_TABLES} : installed;
}

}  // namespace orbalix
