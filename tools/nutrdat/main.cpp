// nutrdat: builds, checks, dumps and adds to the food tables that ORBALIX reads.
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "add.h"
#include "build.h"
#include "check.h"
#include "data/food_name_text.h"
#include "data/meal_file.h"
#include "data/visible_text.h"
#include "dump.h"
#include "ending_signals.h"
#include "formatted.h"
#include "help_texts.h"
#include "mapping.h"
#include "recipe.h"
#include "table_file.h"

namespace orbalix {
namespace {

// The exit statuses MAIN_HELP promises. Each command function returns one of them, and
// close_output may still turn it into STATUS_FAILED.
constexpr int STATUS_OK = 0;
constexpr int STATUS_FAILED = 1;
constexpr int STATUS_USAGE = 2;

// The most bytes a mapping or a selection list may hold: far more than any needs.
constexpr std::size_t TEXT_FILE_LIMIT = 1024 * 1024;

// The first failure to write to standard output, kept for the message at the end.
int stdout_error = 0;

// Only a failure on standard output is recorded; one on standard error has nowhere to be reported.
// EIO stands in where errno is 0, because stdout_error == 0 means that nothing failed. Output is
// buffered, so a full disk may show only in close_output.
void put(std::FILE* stream, std::string_view text) {
    if (text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() && stream == stdout &&
        stdout_error == 0)
        stdout_error = errno != 0 ? errno : EIO;
}

// One line of a message. Messages quote outside input (column names, list lines, CSV
// values, file names), so control bytes in them are shown as codes, never sent to the
// terminal.
void say(std::FILE* stream, const std::string& a, std::string_view b = {}, std::string_view c = {}) {
    // The parts go through visible_text one by one and the line end is put after them, since as a
    // control byte it would itself be shown as a code.
    put(stream, visible_text(a));
    put(stream, visible_text(b));
    put(stream, visible_text(c));
    put(stream, "\n");
}

// Names the fault, then the help to ask for: with command "add" it points to "nutrdat add --help",
// with an empty command to "nutrdat --help".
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

// Each line of reasons as a message of its own, about the file at path.
int failed_each(const std::string& path, std::string_view reasons) {
    for (std::size_t from = 0;;) {
        const std::size_t end = reasons.find('\n', from);
        // For the last line, end is npos: substr limits the huge count to the rest of the text,
        // and the loop leaves after the message. Two reasons joined by one line end give two
        // messages; empty reasons still give one.
        say(stderr, "nutrdat: " + path + ": ", reasons.substr(from, end - from));
        if (end == std::string_view::npos) return STATUS_FAILED;
        from = end + 1;
    }
}

// Looks at every argument before any option is parsed, so "build -o --help" shows the help and
// does not write a file named --help.
bool wants_help(const std::vector<std::string_view>& args) {
    for (const std::string_view a : args)
        if (a == "--help" || a == "-h") return true;
    return false;
}

// A text file read whole, within the limit; false with the message given when it cannot be.
bool read_text(const std::string& path, FileContent& text) {
    text = read_file(path, TEXT_FILE_LIMIT, FileKind::ANY);
    // A file over the limit is turned into a failed read, so callers test ok alone and never work
    // on a cut text.
    if (text.ok && text.longer) {
        text.ok = false;
        text.error = formatted("%s: more than %zu bytes", path.c_str(), TEXT_FILE_LIMIT);
    }
    if (!text.ok) failed(text.error);
    return text.ok;
}

// A food table read whole: exactly 51,102 bytes of a regular file; false with the message
// given when it is not one.
bool read_table(const std::string& path, FileContent& table) {
    table = read_file(path, static_cast<std::size_t>(FOOD_FILE_SIZE), FileKind::REGULAR);
    // failed returns STATUS_FAILED, so the comparison is false: the message is given and the
    // caller told in one step.
    if (!table.ok) return failed(table.error) == STATUS_OK;
    if (table.longer || table.bytes.size() != static_cast<std::size_t>(FOOD_FILE_SIZE)) {
        // read_file is given the table's size as its limit, so the real size of a longer file is
        // not known here.
        const std::string size = table.longer ? formatted("more than %d", FOOD_FILE_SIZE)
                                              : std::to_string(table.bytes.size());
        failed(formatted("%s: not a food table: %s bytes, a table is %d (%d foods of %d bytes)",
                         path.c_str(), size.c_str(), FOOD_FILE_SIZE, FOOD_COUNT, FOOD_RECORD_SIZE));
        return false;
    }
    return true;
}

void warn_all(const std::string& path, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) say(stderr, "nutrdat: warning: " + path + ": ", w);
}

// Goes from arguments to mapping, selection, source and table, and writes the output last: a fault
// found on the way leaves through a return before write_output_file, with an old output file
// untouched. The identity of each input file is gathered for that call.
int run_build(const std::vector<std::string_view>& args) {
    std::string source, output, map_path, list_path;
    bool first = false, split_hard_link = false;
    Implausible implausible = Implausible::REFUSED;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Checked before args[++i] below, which would otherwise run past the end. The value is
        // taken whatever it looks like: in "-o --first" the file is named --first.
        const bool takes_value = a == "-o" || a == "--map" || a == "--select";
        if (takes_value && i + 1 >= args.size())
            return usage_error(std::string(a) + " needs a file name", "build");
        if (a == "-o") output = args[++i];
        else if (a == "--map") map_path = args[++i];
        else if (a == "--select") list_path = args[++i];
        else if (a == "--first") first = true;
        else if (a == "--split-hard-link") split_hard_link = true;
        else if (a == "--allow-implausible") implausible = Implausible::ALLOWED;
        else if (a.starts_with("-")) return usage_error("unknown option " + std::string(a), "build");
        else if (source.empty()) source = a;
        else return usage_error("more than one source: " + std::string(a), "build");
    }
    if (source.empty()) return usage_error("no source CSV given", "build");
    if (output.empty()) return usage_error("no output file given (-o FILE)", "build");
    if (first && !list_path.empty()) return usage_error("--select and --first exclude each other", "build");

    std::vector<FileIdentity> inputs;
    Mapping mapping = dump_mapping();
    if (!map_path.empty()) {
        FileContent text;
        if (!read_text(map_path, text)) return STATUS_FAILED;
        inputs.push_back(text.identity);
        MappingResult parsed = parse_mapping(text.bytes);
        if (!parsed.ok) return failed(map_path + ": " + parsed.error);
        mapping = std::move(parsed.mapping);
    }
    Selection selection;
    if (first) selection.kind = Selection::Kind::FIRST;
    if (!list_path.empty()) {
        FileContent text;
        if (!read_text(list_path, text)) return STATUS_FAILED;
        inputs.push_back(text.identity);
        selection.kind = Selection::Kind::LISTED;
        selection.entries = parse_selection(text.bytes);
        selection.name = list_path;
    }
    InputFile csv;
    if (const std::string error = csv.open(source, FileKind::ANY); !error.empty()) return failed(error);
    inputs.push_back(csv.identity());

    const BuildResult built = build_food_table(csv, mapping, selection, implausible);
    // Warnings come before the result is tested, so they are shown for a failed build too.
    warn_all(source, built.warnings);
    if (!built.ok) return failed_each(source, built.error);
    for (const std::string& n : built.notes) say(stdout, source + ": ", n);
    const std::string error = write_output_file(output, built.table, inputs, split_hard_link);
    if (!error.empty()) return failed(error);
    say(stdout, "wrote " + output + ": " + std::to_string(FOOD_COUNT) + " foods");
    return STATUS_OK;
}

// Reads the base table and the rows of the CSV in full, lets add_foods make the new table in
// memory, and writes only when all of this went well.
int run_add(const std::vector<std::string_view>& args) {
    std::string base_path, own_path, output;
    std::vector<std::string> replace;
    bool split_hard_link = false;
    Implausible implausible = Implausible::REFUSED;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        if ((a == "-o" || a == "--replace") && i + 1 >= args.size())
            return usage_error(std::string(a) + (a == "-o" ? " needs a file name" : " needs a food's name"), "add");
        if (a == "-o") output = args[++i];
        else if (a == "--replace") replace.emplace_back(args[++i]);
        else if (a == "--split-hard-link") split_hard_link = true;
        else if (a == "--allow-implausible") implausible = Implausible::ALLOWED;
        else if (a.starts_with("-")) return usage_error("unknown option " + std::string(a), "add");
        else if (base_path.empty()) base_path = a;
        else if (own_path.empty()) own_path = a;
        else return usage_error("add takes a base table and one CSV: " + std::string(a), "add");
    }
    // Paths fill base_path first, so an empty own_path covers one path given as well as none.
    if (own_path.empty()) return usage_error("add takes a base table and a CSV of foods", "add");
    if (output.empty()) return usage_error("no output file given (-o FILE)", "add");

    FileContent base;
    if (!read_table(base_path, base)) return STATUS_FAILED;
    InputFile csv;
    if (const std::string error = csv.open(own_path, FileKind::ANY); !error.empty()) return failed(error);
    Mapping mapping = dump_mapping();
    mapping.code = {};  // the number column of a dump may be left out
    const FoodRows own = read_food_rows(csv, mapping, implausible);
    warn_all(own_path, own.result.warnings);
    if (!own.result.ok) return failed(own_path + ": " + own.result.error);
    // A source without any food ends here rather than in the write of a table with nothing added.
    if (own.records.empty()) return failed(own_path + ": no foods to add");
    const AddResult added = add_foods(base.bytes, own.records, own_path, own.lines, replace);
    if (!added.ok) return failed(added.error);
    warn_all(output, added.warnings);
    const std::string error =
        write_output_file(output, added.table, {base.identity, csv.identity()}, split_hard_link);
    if (!error.empty()) return failed(error);
    // The notes wait for the write to succeed, so foods are listed as changed only once the file
    // holds them.
    for (const std::string& n : added.notes) say(stdout, base_path + ": ", n);
    say(stdout, formatted("wrote %s: %d foods, %zu of them added", output.c_str(), FOOD_COUNT,
                          own.records.size()));
    return STATUS_OK;
}

// A meal file's fault as "nutrdat: MEAL:LINE: cause" (no line for a fault of the whole file).
int meal_failed(const std::string& path, const MealFileFault& fault) {
    std::string where = path;
    if (fault.line > 0) where += formatted(":%d", fault.line);
    return failed(where + ": " + fault.cause);
}

// Turns the meal into one food record and then goes the way of run_add, with that record as the
// only food to add. The base table serves twice: its foods give the figures of the meal's parts,
// and its bytes are what the dish is put into.
int run_recipe(const std::vector<std::string_view>& args) {
    std::string meal_path, base_path, output, name;
    std::vector<std::string> replace;
    std::optional<double> weight;
    // named is kept apart from name so that --name with an empty text counts as given and goes on
    // to make_recipe_food.
    bool named = false, split_hard_link = false;
    Implausible implausible = Implausible::REFUSED;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        const bool takes_value = a == "-o" || a == "--name" || a == "--weight" || a == "--replace";
        if (takes_value && i + 1 >= args.size())
            return usage_error(std::string(a) + (a == "-o" ? " needs a file name" : " needs a value"), "recipe");
        if (a == "-o") output = args[++i];
        else if (a == "--name") name = args[++i], named = true;
        else if (a == "--replace") replace.emplace_back(args[++i]);
        else if (a == "--weight") {
            double grams = 0.0;
            const std::string_view text = args[++i];
            // !(grams > 0.0) holds for NaN as well as for 0 and less; infinity gets through it and
            // is caught by isfinite.
            if (!parse_decimal(text, grams) || !(grams > 0.0) || !std::isfinite(grams))
                return usage_error("--weight " + std::string(text) + ": not a weight in grams above 0", "recipe");
            weight = grams;
        }
        else if (a == "--split-hard-link") split_hard_link = true;
        else if (a == "--allow-implausible") implausible = Implausible::ALLOWED;
        else if (a.starts_with("-")) return usage_error("unknown option " + std::string(a), "recipe");
        else if (meal_path.empty()) meal_path = a;
        else if (base_path.empty()) base_path = a;
        else return usage_error("recipe takes a meal file and a base table: " + std::string(a), "recipe");
    }
    if (base_path.empty()) return usage_error("recipe takes a meal file and a base table", "recipe");
    if (output.empty()) return usage_error("no output file given (-o FILE)", "recipe");
    if (!named) return usage_error("no name given for the new food (--name NAME)", "recipe");

    FileContent base;
    if (!read_table(base_path, base)) return STATUS_FAILED;
    // One byte more than a meal file may hold, so that a longer one is seen to be longer.
    const FileContent meal_file = read_file(meal_path, MEAL_FILE_MAX_BYTES + 1, FileKind::REGULAR);
    if (!meal_file.ok) return failed(meal_file.error);
    const MealFileReading reading = read_meal_text(meal_file.bytes);
    if (!reading.ok) return meal_failed(meal_path, reading.fault);
    // Foods are numbered from 1 while records lie from offset 0: food 3 comes from byte 2 * 102 =
    // 204. Element 0 is no food and is not filled.
    FoodTable foods{};
    for (int n = 1; n <= FOOD_COUNT; ++n)
        std::memcpy(foods[static_cast<std::size_t>(n)].bytes.data(),
                    base.bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
    const MealResolution meal = resolve_meal(reading.text, foods);
    if (!meal.ok) return meal_failed(meal_path, meal.fault);
    // Each part points into foods, so foods must stay in place until make_recipe_food has read
    // them.
    std::vector<RecipePart> parts;
    for (int slot = 1; slot <= entry_count(meal.meal.slots); ++slot) {
        const MealEntry& entry = meal.meal.slots[static_cast<std::size_t>(slot)];
        parts.push_back({entry.grams, &foods[static_cast<std::size_t>(entry.food)]});
    }
    const RecipeFood dish = make_recipe_food(parts, name, weight, implausible);
    warn_all(meal_path, dish.warnings);
    if (!dish.ok) return failed(meal_path + ": " + dish.error);
    // The records and their source lines go side by side, one line for each record; the dish comes
    // from no CSV line, so its entry is 0.
    const AddResult added = add_foods(base.bytes, {dish.food}, meal_path, {0}, replace);
    if (!added.ok) return failed(added.error);
    warn_all(output, added.warnings);
    const std::string error =
        write_output_file(output, added.table, {base.identity, meal_file.identity}, split_hard_link);
    if (!error.empty()) return failed(error);
    for (const std::string& n : added.notes) say(stdout, base_path + ": ", n);
    say(stdout, formatted("wrote %s: %d foods, \"%s\" made of %zu", output.c_str(), FOOD_COUNT,
                          food_name_to_utf8(dish.food.name()).c_str(), parts.size()));
    return STATUS_OK;
}

// Reads the file directly, not through read_table, so that a wrong size becomes a fault in the
// list beside the others instead of ending the command. An unreadable file is told on standard
// error, the findings on standard output; STATUS_FAILED comes from either.
int run_check(const std::vector<std::string_view>& args) {
    if (args.size() != 1 || args[0].starts_with("-"))
        return usage_error("check takes one table file", "check");
    const std::string path(args[0]);
    const FileContent table = read_file(path, static_cast<std::size_t>(FOOD_FILE_SIZE), FileKind::REGULAR);
    if (!table.ok) return failed(table.error);
    const std::vector<std::string> faults = check_food_table(table.bytes, table.longer);
    for (const std::string& fault : faults) say(stdout, path + ": ", fault);
    if (faults.empty()) {
        say(stdout, path + ": sound, " + std::to_string(FOOD_COUNT) + " foods");
        return STATUS_OK;
    }
    // The temporary of std::to_string lives until say returns, so the view of it stays valid.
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
    FileContent table;
    if (!read_table(path, table)) return STATUS_FAILED;
    // put, not say: the dump's own line ends must reach the output unchanged. A failed write is
    // not seen in the status returned here; close_output corrects it.
    put(stdout, dump_food_table(table.bytes, as_csv));
    return STATUS_OK;
}

// Standard output flushed and closed: a write that failed on the way (a full disk, a closed
// pipe) turns success into failure, so that a cut output is never taken for a whole one.
int close_output(int status) {
    // The first cause wins, but each call stands before its cause == 0 test, so the stream is
    // flushed and closed even after an earlier failure. ferror catches a failure that left no
    // cause. Any cause replaces the status, even STATUS_USAGE.
    int cause = stdout_error;
    if (std::fflush(stdout) != 0 && cause == 0) cause = errno != 0 ? errno : EIO;
    if (std::ferror(stdout) != 0 && cause == 0) cause = EIO;
    if (std::fclose(stdout) != 0 && cause == 0) cause = errno != 0 ? errno : EIO;
    if (cause == 0) return status;
    say(stderr, "nutrdat: cannot write to standard output: ", std::strerror(cause));
    return STATUS_FAILED;
}

int run(int argc, char** argv) {
    // The views point into argv, which lasts as long as the program, so commands can keep them
    // without copying.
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
    // The one place where a command's name, help and function meet; a command without a row here
    // ends as unknown. Names must match in full.
    static constexpr Command COMMANDS[] = {
        {"build", BUILD_HELP, run_build}, {"add", ADD_HELP, run_add},
        {"recipe", RECIPE_HELP, run_recipe},
        {"check", CHECK_HELP, run_check}, {"dump", DUMP_HELP, run_dump}};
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

// The handlers are set before any command can start writing a file, so a signal in the middle of a
// write finds them in place. close_output takes run's status as its argument, so it runs after the
// command is done, whichever way run returned.
int main(int argc, char** argv) {
    orbalix::clean_up_on_ending_signals();
    return orbalix::close_output(orbalix::run(argc, argv));
}
