#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/food_record.h"
#include "data/meal_list.h"

namespace orbalix {

// The meal file: a text a person can read and write. One entry per line, in meal order:
// grams (0..32767), blanks or a tab, and the food's name as the table holds it, in UTF-8.
// A name the table holds more than once carries the food's number after it ("BREAD  [#12]").
// Lines beginning with '#' are comments, blank lines are allowed; a BOM, CRLF line ends,
// trailing blanks and a missing last newline are accepted.

inline constexpr std::size_t MEAL_FILE_MAX_BYTES = 64 * 1024;
// The comment the program writes first, before the table's name; a comment beginning so is
// the program's own, and is written afresh rather than kept. The whole of it is matched, so
// that a comment of the user's own that merely begins "# ORBALIX meal" is kept.
inline constexpr std::string_view MEAL_FILE_HEADING = "# ORBALIX meal, made with the food table";

// An entry as the file writes it, before its name is looked up in a table.
struct MealFileEntry {
    int line = 0;
    std::int16_t grams = 0;
    std::string name;  // UTF-8, without the blanks around it
};

// What a meal file holds: the user's own comment lines (as written, in their order) and the
// entries.
struct MealFileText {
    std::vector<std::string> comments;
    std::vector<MealFileEntry> entries;
};

// Why a meal file cannot be used: the line (from 1; 0 for the whole file) and the cause.
struct MealFileFault {
    int line = 0;
    std::string cause;
};

struct MealFileReading {
    bool ok = false;
    MealFileText text;
    MealFileFault fault;  // when not ok
};

// Reads the form of a meal file: its size (at most MEAL_FILE_MAX_BYTES), UTF-8, each line
// an entry or a comment, each weight in 0..32767, at most 50 entries. The first fault in
// the file's order is the one reported. Names are not looked up.
[[nodiscard]] MealFileReading read_meal_text(std::string_view bytes);

struct MealResolution {
    bool ok = false;
    Meal meal;
    MealFileFault fault;  // when not ok
};

// The meal that the entries name in foods: each name must be one food of the table, or carry
// the number of one of the foods of that name. A name the table lacks is refused naming,
// where there is one, a food that begins with the name's first word; a name of two foods
// without a number is refused naming both.
[[nodiscard]] MealResolution resolve_meal(const MealFileText& text, const FoodTable& foods);

// The file that holds the meal: the heading comment naming the table (for people only), the
// given comment lines, then one line for each entry. Reading it back with read_meal_text and
// resolve_meal gives the same meal and comments.
[[nodiscard]] std::string write_meal_text(const Meal& meal, const FoodTable& foods,
                                          const std::vector<std::string>& comments,
                                          std::string_view table_name);

}  // namespace orbalix
