/*
 * Holds the help texts as constants that are printed as they stand. run in main.cpp shows
 * MAIN_HELP for a bare --help, and the COMMANDS table there pairs each other text with the
 * function that carries out the command. Nothing adds a line end on the way, so each text wraps
 * its own lines and ends in one. The options and figures are plain text, not built from the
 * parsers or constants, so a change to an option, the 501 foods or the 50-byte name field must be
 * made here as well.
 */
#pragma once

#include <string_view>

namespace orbalix {

// What "nutrdat --help" and "nutrdat COMMAND --help" show.
inline constexpr std::string_view MAIN_HELP =
    "Usage: nutrdat COMMAND [OPTION]...\n"
    "Builds, checks and dumps nutr.dat food tables: 501 foods of 102 bytes, each a name\n"
    "and thirteen values per 100 g.\n"
    "\n"
    "Commands:\n"
    "  build SOURCE.csv -o FILE [--map MAPPING] [--select LIST | --first]\n"
    "                  make a table from a food-composition CSV\n"
    "  add BASE MINE.csv -o FILE [--replace NAME]...\n"
    "                  put foods of your own into a table\n"
    "  recipe MEAL BASE -o FILE --name NAME [--weight G] [--replace FOOD]\n"
    "                  make a dish of a meal file into one food of a table\n"
    "  check FILE      report every fault of a table; status 0 only when it is sound\n"
    "  dump FILE [--csv]\n"
    "                  print every food with its number and thirteen values\n"
    "\n"
    "  --help          show this text; \"nutrdat COMMAND --help\" shows a command's own\n"
    "  --version       show the version\n"
    "\n"
    "Exit status: 0 on success, 1 when a command fails or a table is not sound, 2 for\n"
    "wrong arguments. See nutrdat(1).\n";

inline constexpr std::string_view BUILD_HELP =
    "Usage: nutrdat build SOURCE.csv -o FILE [--map MAPPING] [--select LIST | --first]\n"
    "Turns a food-composition CSV into a table of exactly 501 foods. Values are converted\n"
    "to the table's units (g, mg, \u00B5g per 100 g), empty fields count as 0; negative values\n"
    "and values beyond single precision are refused, and so are values of more than 100 g\n"
    "per 100 g unless --allow-implausible is given. Without --map the CSV is a dump, a\n"
    "table as stored: names and order are kept exactly. Through a mapping, names are\n"
    "trimmed, cut at 50 bytes and made unique; the mapping may upper-case them and sort\n"
    "the foods. FILE is replaced only when the whole table has been written and flushed to\n"
    "disk; a symlink is written through, the file's mode is kept.\n"
    "\n"
    "  -o FILE         the table to write\n"
    "  --map MAPPING   which columns give the name, code and values, and in which units;\n"
    "                  without it the columns of \"nutrdat dump --csv\" are read\n"
    "  --select LIST   take the foods LIST names, one code or name a line, in its order\n"
    "  --first         take the first 501 foods of the source\n"
    "  --allow-implausible\n"
    "                  store values of more than 100 g per 100 g, which check calls\n"
    "                  implausible, as given\n"
    "  --split-hard-link\n"
    "                  replace FILE even when it has other names (hard links), which then\n"
    "                  keep the old table\n"
    "  --help          show this text\n";

// The number column may be left out because run_add clears the code column of the dump mapping.
// --replace adds to a list each time it is given, while a second -o takes the place of the first.
inline constexpr std::string_view ADD_HELP =
    "Usage: nutrdat add BASE MINE.csv -o FILE [--replace NAME]...\n"
    "Writes the table BASE with the foods of MINE.csv in (the columns of \"nutrdat dump\n"
    "--csv\"; the number column may be left out). A food with the name of one of BASE takes\n"
    "its place and figures; the others go among the foods that begin as they do, room made\n"
    "by the foods named with --replace, then by the last foods of BASE. Each is listed.\n"
    "\n"
    "  -o FILE         the table to write\n"
    "  --replace NAME  a food of BASE to give up (its name, in any case); again for more\n"
    "  --allow-implausible\n"
    "                  store values of more than 100 g per 100 g as given\n"
    "  --split-hard-link\n"
    "                  replace FILE even when it has other names (hard links)\n"
    "  --help          show this text\n";

// --name stands outside the brackets because run_recipe ends with a usage error without it. G has
// to be a finite number above 0: "--weight 0" is refused, and without the option the dish's weight
// stays unset.
inline constexpr std::string_view RECIPE_HELP =
    "Usage: nutrdat recipe MEAL BASE -o FILE --name NAME [--weight G] [--replace FOOD]\n"
    "Makes the foods of the meal file MEAL, read from the table BASE, into one food NAME,\n"
    "and writes BASE with it in, as \"nutrdat add\" puts in a food of one's own. Each amount\n"
    "per 100 g is the meal's weighted mean. With --weight, the dish weighs G grams cooked:\n"
    "what it loses or gains in cooking is water.\n"
    "\n"
    "  -o FILE         the table to write\n"
    "  --name NAME     the new food's name\n"
    "  --weight G      the dish's weight once cooked, in grams\n"
    "  --replace FOOD  a food of BASE to give up for it (its name, in any case)\n"
    "  --allow-implausible\n"
    "                  store values of more than 100 g per 100 g as given\n"
    "  --split-hard-link\n"
    "                  replace FILE even when it has other names (hard links)\n"
    "  --help          show this text\n";

// The 47 columns are LIST_NAME_COLUMNS in food_names.h, written out. Status 1 also comes from a
// file that cannot be read; then the message goes to standard error, while faults of the table go
// to standard output.
inline constexpr std::string_view CHECK_HELP =
    "Usage: nutrdat check FILE\n"
    "Reports, one line each, every fault of a table: its size; names that are empty, the\n"
    "same as another, not reachable by typing (lower-case letters, control bytes) or longer\n"
    "than the 47 columns of the list; values that are negative, not a number, infinite or\n"
    "more than 100 g per 100 g; foods parted from the others that begin with the same text\n"
    "(the search runs forward only, so these must stand together). Exit status 0 only when\n"
    "the table is sound.\n"
    "\n"
    "  --help          show this text\n";

// Only the CSV form can go back into build: it gives nine significant digits, the plain form four,
// so 1234.56 is shown there as 1235.
inline constexpr std::string_view DUMP_HELP =
    "Usage: nutrdat dump FILE [--csv]\n"
    "Prints every food with its number, name and thirteen values per 100 g.\n"
    "\n"
    "  --csv           print CSV that \"nutrdat build\" turns back into the same table\n"
    "  --help          show this text\n";

}  // namespace orbalix
