/*
 * Picks the food table path for a run and words the advice given when that table fails to load.
 * The choice only looks at whether names exist; whether a file can be read is left to the load, so
 * its failure is reported for the path chosen.
 */
#include "app/table_choice.h"

#include <filesystem>
#include <system_error>

#include "app/food_table_loader.h"

namespace orbalix {
namespace {

// symlink_status does not follow links, so a link whose target is gone still counts as present.
bool present(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

}  // namespace

std::string shown_name(std::string_view text) {
    std::string safe{text};
    for (char& ch : safe)
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7F) ch = '?';
    return safe;
}

std::string choose_food_table(std::string_view named, std::string_view installed_folder) {
    // A named table is returned unchecked, so a mistyped name fails at the load and is not
    // replaced by another table.
    if (!named.empty()) return std::string{named};
    // Anything called nutr.dat here is the user's table, even one that will not load.
    if (present(FOOD_FILE_NAME) || installed_folder.empty()) return FOOD_FILE_NAME;
    const std::string installed = std::string{installed_folder} + "/" + FOOD_FILE_NAME;
    return present(installed) ? installed : FOOD_FILE_NAME;
}

std::string load_failure_report(std::string_view path, const FoodFileResult& result,
                                std::string_view tables_folder) {
    // The folder is printed twice below, so it is cleaned once here; load_failure_message does the
    // same for path.
    const std::string folder = shown_name(tables_folder);
    std::string report = "orbalix: " + load_failure_message(path, result);
    report +=
        "\norbalix: the bundled food tables are nutr.dat (the default) and ifct2017/nutr.dat "
        "(Indian foods), in " +
        folder + " once installed and in data/ of the source tree; start on one with\n" +
        "  orbalix " + folder + "/ifct2017/nutr.dat\n" +
        "or copy one to nutr.dat in the folder you start orbalix in.\n";
    return report;
}

}  // namespace orbalix
