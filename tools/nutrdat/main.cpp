// nutrdat: builds, checks and dumps the food tables that ORBALIX reads.
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "build.h"
#include "check.h"
#include "dump.h"
#include "mapping.h"
#include "table_file.h"

namespace orbalix {
namespace {

constexpr int STATUS_OK = 0;
constexpr int STATUS_FAILED = 1;
constexpr int STATUS_USAGE = 2;

constexpr std::string_view MAIN_HELP =
    "Usage: nutrdat COMMAND [OPTION]...\n"
    "Builds, checks and dumps nutr.dat food tables: 501 foods of 102 bytes, each a name\n"
    "and thirteen values per 100 g.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE.csv -o FILE [--map MAPPING] [--select LIST | --first]\n"
    "                  make a table from a food-composition CSV\n"
    "  check FILE      report every fault of a table; status 0 only when it is sound\n"
    "  dump FILE [--csv]\n"
    "                  print every food with its number and thirteen values\n"
    "\n"
    "  --help          show this text; \"nutrdat COMMAND --help\" shows a command's own\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a command fails or a table is not sound, 2 for\n"
    "wrong arguments. See nutrdat(1).\n";

constexpr std::string_view BUILD_HELP =
    "Usage: nutrdat build SOURCE.csv -o FILE [--map MAPPING] [--select LIST | --first]\n"
    "Turns a food-composition CSV into a table of exactly 501 foods. Values are converted\n"
    "to the table's units (g, mg, \u00B5g per 100 g), empty fields count as 0; names are\n"
    "upper-cased, cut at 50 bytes, made unique and sorted. FILE is replaced only when the\n"
    "whole table has been written.\n"
    "\n"
    "  -o FILE         the table to write\n"
    "  --map MAPPING   which columns give the name, code and values, and in which units;\n"
    "                  without it the columns of \"nutrdat dump --csv\" are read\n"
    "  --select LIST   take the foods LIST names, one code or name a line\n"
    "  --first         take the first 501 foods of the source\n"
    "  --help          show this text\n";

constexpr std::string_view CHECK_HELP =
    "Usage: nutrdat check FILE\n"
    "Reports, one line each, every fault of a table: its size; names that are empty, the\n"
    "same as another, not reachable by typing (lower-case letters, control bytes) or longer\n"
    "than the 47 columns of the list; values that are negative, not a number, infinite or\n"
    "more than 100 g per 100 g; foods parted from the others that begin with the same text\n"
    "(the search runs forward only, so these must stand together). Exit status 0 only when\n"
    "the table is sound.\n"
    "\n"
    "  --help          show this text\n";

constexpr std::string_view DUMP_HELP =
    "Usage: nutrdat dump FILE [--csv]\n"
    "Prints every food with its number, name and thirteen values per 100 g.\n"
    "\n"
    "  --csv           print CSV that \"nutrdat build\" turns back into the same table\n"
    "  --help          show this text\n";

void put(std::FILE* stream, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

void say(std::FILE* stream, const std::string& a, std::string_view b = {}, std::string_view c = {}) {
    put(stream, a);
    put(stream, b);
    put(stream, c);
    put(stream, "\n");
}

int usage_error(const std::string& what, std::string_view command) {
    say(stderr, "nutrdat: " + what);
    say(stderr, "Try \"nutrdat ", command.empty() ? "--help" : std::string(command) + " --help",
        "\".");
    return STATUS_USAGE;
}

int failed(const std::string& what) {
    say(stderr, "nutrdat: " + what);
    return STATUS_FAILED;
}

bool wants_help(const std::vector<std::string_view>& args) {
    for (const std::string_view a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

int run_build(const std::vector<std::string_view>& args) {
    std::string source, output, map_path, list_path;
    bool first = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool takes_value = a == "-o" || a == "--map" || a == "--select";
        if (takes_value && i + 1 >= args.size())
            return usage_error(std::string(a) + " needs a file name", "build");
        if (a == "-o") output = args[++i];
        else if (a == "--map") map_path = args[++i];
        else if (a == "--select") list_path = args[++i];
        else if (a == "--first") first = true;
        else if (a.starts_with("-")) return usage_error("unknown option " + std::string(a), "build");
        else if (source.empty()) source = a;
        else return usage_error("more than one source: " + std::string(a), "build");
    }
    if (source.empty()) return usage_error("no source CSV given", "build");
    if (output.empty()) return usage_error("no output file given (-o FILE)", "build");
    if (first && !list_path.empty()) return usage_error("--select and --first exclude each other", "build");

    Mapping mapping = dump_mapping();
    if (!map_path.empty()) {
        const FileContent text = read_whole_file(map_path);
        if (!text.ok) return failed(text.error);
        MappingResult parsed = parse_mapping(text.bytes);
        if (!parsed.ok) return failed(map_path + ": " + parsed.error);
        mapping = std::move(parsed.mapping);
    }
    Selection selection;
    if (first) selection.kind = Selection::Kind::FIRST;
    if (!list_path.empty()) {
        const FileContent text = read_whole_file(list_path);
        if (!text.ok) return failed(text.error);
        selection.kind = Selection::Kind::LISTED;
        selection.entries = parse_selection(text.bytes);
    }
    const FileContent csv = read_whole_file(source);
    if (!csv.ok) return failed(csv.error);

    const BuildResult built = build_food_table(csv.bytes, mapping, selection);
    for (const std::string& w : built.warnings) say(stderr, "nutrdat: warning: " + source + ": ", w);
    if (!built.ok) return failed(source + ": " + built.error);
    for (const std::string& n : built.notes) say(stdout, source + ": ", n);
    const std::string error = write_file_atomically(output, built.table);
    if (!error.empty()) return failed(error);
    say(stdout, "wrote " + output + ": " + std::to_string(FOOD_COUNT) + " foods");
    return STATUS_OK;
}

int run_check(const std::vector<std::string_view>& args) {
    if (args.size() != 1 || args[0].starts_with("-"))
        return usage_error("check takes one table file", "check");
    const std::string path(args[0]);
    const FileContent table = read_whole_file(path);
    if (!table.ok) return failed(table.error);
    const std::vector<std::string> faults = check_food_table(table.bytes);
    for (const std::string& fault : faults) say(stdout, path + ": ", fault);
    if (faults.empty()) {
        say(stdout, path + ": sound, " + std::to_string(FOOD_COUNT) + " foods");
        return STATUS_OK;
    }
    say(stdout, path + ": not sound, ", std::to_string(faults.size()),
        faults.size() == 1 ? " fault" : " faults");
    return STATUS_FAILED;
}

int run_dump(const std::vector<std::string_view>& args) {
    std::string path;
    bool as_csv = false;
    for (const std::string_view a : args) {
        if (a == "--csv") as_csv = true;
        else if (a.starts_with("-")) return usage_error("unknown option " + std::string(a), "dump");
        else if (path.empty()) path = a;
        else return usage_error("dump takes one table file", "dump");
    }
    if (path.empty()) return usage_error("dump takes one table file", "dump");
    const FileContent table = read_whole_file(path);
    if (!table.ok) return failed(table.error);
    std::string_view bytes = table.bytes;
    if (bytes.size() != static_cast<std::size_t>(FOOD_FILE_SIZE)) {
        say(stderr, "nutrdat: warning: " + path + ": " + std::to_string(bytes.size()) +
                        " bytes, not " + std::to_string(FOOD_FILE_SIZE) +
                        "; the whole records among the first 501 follow");
        bytes = bytes.substr(0, static_cast<std::size_t>(FOOD_FILE_SIZE));
    }
    put(stdout, dump_food_table(bytes, as_csv));
    if (std::fflush(stdout) != 0) return failed("cannot write the dump: " + std::string(std::strerror(errno)));
    return STATUS_OK;
}

int run(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty()) return usage_error("no command given", "");
    const std::string_view command = args.front();
    args.erase(args.begin());
    if (command == "--help" || command == "-h") {
        put(stdout, MAIN_HELP);
        return STATUS_OK;
    }
    if (command == "--version") {
        put(stdout, "nutrdat " ORBALIX_VERSION "\n");
        return STATUS_OK;
    }
    struct Command {
        std::string_view name, help;
        int (*run)(const std::vector<std::string_view>&);
    };
    static constexpr Command COMMANDS[] = {
        {"build", BUILD_HELP, run_build}, {"check", CHECK_HELP, run_check}, {"dump", DUMP_HELP, run_dump}};
    for (const Command& c : COMMANDS) {
        if (command != c.name) continue;
        if (wants_help(args)) {
            put(stdout, c.help);
            return STATUS_OK;
        }
        return c.run(args);
    }
    return usage_error("unknown command " + std::string(command), "");
}

}  // namespace
}  // namespace orbalix

int main(int argc, char** argv) { return orbalix::run(argc, argv); }
