/*
 * Turns the arguments into a CommandLine in one pass from left to right. An argument is taken as
 * an option, together with its meal file, or as the table, and the first fault stops the pass. A
 * refusal, --help and --version all come back with exit_status set, their text already written;
 * otherwise it stays unset and the run goes on. The table and meal are views into argv, so the
 * argument strings must outlive the result.
 */
#include "app/command_line.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "app/standard_output.h"

namespace orbalix {
namespace {

constexpr std::string_view USAGE =
    "Usage: orbalix [--meal MEAL] [TABLE] | --help | --version\n"
    "       orbalix --report MEAL [TABLE] | --csv MEAL [TABLE]\n";

// What --help says after the usage.
constexpr std::string_view HELP =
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
    "With --meal, the meal is kept in the file MEAL (or in ORBALIX_MEAL when --meal is not\n"
    "given): the program starts with the meal the file holds and writes it again after\n"
    "every change.\n"
    "\n"
    "--report and --csv need no terminal: they write the meal that the meal file MEAL holds\n"
    "on standard output, as the printed report (in code page 437, or UTF-8 with\n"
    "ORBALIX_PRINT=utf8) or as a CSV for a spreadsheet.\n"
    "\n"
    "  TABLE          the food table to read (after -- when it begins with -)\n"
    "  --meal MEAL    keep the meal in the file MEAL\n"
    "  --report MEAL  write the printed report of the meal in MEAL\n"
    "  --csv MEAL     write the meal in MEAL as CSV: each entry and the totals\n"
    "  --help         show this text\n"
    "  --version      show the version\n"
    "\n"
    "See orbalix(1) and nutrdat(1).\n";

// An empty view may hold a null pointer, which fwrite must not be given.
void put(std::FILE* stream, std::string_view text) {
    if (!text.empty()) std::fwrite(text.data(), 1, text.size(), stream);
}

// A command line whose program ends at once with status.
CommandLine ended(int status) {
    CommandLine line;
    line.exit_status = status;
    return line;
}

// Everything goes to standard error, so a pipe reading the report or CSV gets nothing; status 2
// sets a bad command line apart from the 1 of a run that failed.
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
            // From here on an argument can only be a table: orbalix -- --help reads a file named
            // --help.
            options_ended = true;
        } else if (!options_ended && argc == 2 && arg == "--help") {
            // With argc == 2 the option must stand alone: orbalix --help x falls through to the
            // unknown-option refusal. The status is 1 when the text could not be written.
            return ended(write_standard_output(std::string(USAGE).append(HELP)));
        } else if (!options_ended && argc == 2 && arg == "--version") {
            return ended(write_standard_output("orbalix " ORBALIX_VERSION "\n"));
        } else if (!options_ended && (arg == "--meal" || arg == "--report" || arg == "--csv")) {
            // A filled meal marks that one of the three options was seen, which works because an
            // empty MEAL is refused below: --meal a --csv b stops at --csv.
            if (!line.meal.empty()) return refuse("takes one --meal, --report or --csv");
            if (i + 1 == argc) return refuse(std::string(arg).append(" needs a meal file"));
            line.output = arg == "--csv"      ? ProgramOutput::CSV
                          : arg == "--report" ? ProgramOutput::REPORT
                                              : ProgramOutput::SCREEN;
            // Stepping i here keeps the loop from judging the meal file as an argument of its own,
            // so in --report -- the meal file is named -- and options have not ended.
            line.meal = argv[++i];
            if (line.meal.empty()) return refuse("an empty MEAL names no file");
        } else if (!options_ended && arg.starts_with('-')) {
            return refuse("knows no option but --meal, --report, --csv, --help or --version");
        } else if (!line.table.empty() || arg.empty()) {
            return refuse(arg.empty() ? "an empty TABLE names no file" : "reads one TABLE only");
        } else {
            line.table = arg;
        }
    }
    return line;
}

}  // namespace orbalix
