#include "app/command_line.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace orbalix {
namespace {

constexpr std::string_view USAGE = "Usage: orbalix [--help | --version]\n";

constexpr std::string_view HELP =
    "Usage: orbalix [--help | --version]\n"
    "Tells how much of thirteen nutrients a meal holds. Start it in a folder that holds a\n"
    "food table, nutr.dat; type the beginning of a food's name, Enter, its weight in grams,\n"
    "Enter. F1 help, F3 analysis, F5 print, F8 clear the meal, F10 leave.\n"
    "\n"
    "The printer is ORBALIX_LPT1: a file or device (default /dev/lp0), or |COMMAND to pipe\n"
    "the report into a command, such as \"|lp -o raw\".\n"
    "\n"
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

}  // namespace

std::optional<int> handle_command_line(int argc, char** argv) {
    if (argc <= 1) return std::nullopt;
    const std::string_view first = argv[1];
    if (argc == 2 && first == "--help") {
        return print(HELP);
    }
    if (argc == 2 && first == "--version") {
        return print("orbalix " ORBALIX_VERSION "\n");
    }
    put(stderr, "orbalix: takes no arguments but --help or --version\n");
    put(stderr, USAGE);
    return 2;
}

}  // namespace orbalix
