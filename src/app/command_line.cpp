#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace orbalix {
namespace {

constexpr std::string_view USAGE = "Usage: orbalix [--meal MEAL] [TABLE] | --help | --version\n";

constexpr std::string_view HELP =
    "Usage: orbalix [--meal MEAL] [TABLE] | --help | --version\n"
    "Tells how much of thirteen nutrients a meal holds. Type the beginning of a food's name,\n"
    "Enter, its weight in grams, Enter. F1 help, F3 analysis, F5 print, F8 clear the meal,\n"
    "F10 leave.\n"
    "\n"
    "The foods come from the food table TABLE, a file in the form of nutr.dat. Without\n"
    "TABLE, nutr.dat in the current folder is read; when there is none, an installed\n"
    "ORBALIX reads its default table, PREFIX/share/orbalix/nutr.dat. The other bundled\n"
    "table, Indian foods of IFCT 2017, is PREFIX/share/orbalix/ifct2017/nutr.dat; in the\n"
    "source tree the two are data/nutr.dat and data/ifct2017/nutr.dat. Name one to use it:\n"
    "  orbalix /usr/share/orbalix/ifct2017/nutr.dat\n"
    "\n"
    "The printer is ORBALIX_LPT1: a file or device (default /dev/lp0), or |COMMAND to pipe\n"
    "the report into a command, such as \"|lp -o raw\".\n"
    "\n"
    "The meal is kept in the file MEAL, or in ORBALIX_MEAL when --meal is not given: the\n"
    "program starts with the meal the file holds and writes it again after every change.\n"
    "\n"
    "  --meal MEAL  keep the meal in the file MEAL\n"
    "  TABLE        the food table to read (after -- when it begins with -)\n"
    "  --help       show this text\n"
    "  --version    show the version\n"
    "\n"
    "See orbalix(1) and nutrdat(1).\n";

void put(std::FILE* stream, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

// Prints text on standard output and closes it: a write that fails (a full disk, a closed
// pipe) is reported, status 1, so that a cut text is never taken for the whole.
int print(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    int cause = written ? 0 : errno;
    if (std::fflush(stdout) != 0 && cause == 0) cause = errno;
    if (std::fclose(stdout) != 0 && cause == 0) cause = errno;
    if (!written && cause == 0) cause = EIO;
    if (cause == 0) return 0;
    put(stderr, "orbalix: cannot write to standard output: ");
    put(stderr, std::strerror(cause));
    put(stderr, "\n");
    return 1;
}

// A command line whose program ends at once with status.
CommandLine ended(int status) {
    CommandLine line;
    line.exit_status = status;
    return line;
}

CommandLine refuse(std::string_view why) {
    put(stderr, "orbalix: ");
    put(stderr, why);
    put(stderr, "\n");
    put(stderr, USAGE);
    return ended(2);
}

}  // namespace

CommandLine read_command_line(int argc, char** argv) {
    CommandLine line;
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (!options_ended && arg == "--") {
            options_ended = true;
        } else if (!options_ended && argc == 2 && arg == "--help") {
            return ended(print(HELP));
        } else if (!options_ended && argc == 2 && arg == "--version") {
            return ended(print("orbalix " ORBALIX_VERSION "\n"));
        } else if (!options_ended && arg == "--meal") {
            if (!line.meal.empty()) return refuse("takes one --meal");
            if (i + 1 == argc) return refuse("--meal needs a meal file");
            line.meal = argv[++i];
            if (line.meal.empty()) return refuse("an empty MEAL names no file");
        } else if (!options_ended && arg.starts_with('-')) {
            return refuse("knows no option but --meal, --help or --version");
        } else if (!line.table.empty() || arg.empty()) {
            return refuse(arg.empty() ? "an empty TABLE names no file" : "reads one TABLE only");
        } else {
            line.table = arg;
        }
    }
    return line;
}

}  // namespace orbalix
