#pragma once

#include <array>
#include <string>
#include <string_view>

#include "data/food_record.h"
#include "value_columns.h"

namespace orbalix {

// A source column read as an amount per 100 g in the given unit.
struct ColumnTerm {
    std::string column;
    MassUnit unit = MassUnit::G;
    int line = 0;  // the mapping line that names it, for messages; 0 for the built-in mapping
};

// How one of the thirteen values is made from a source row.
struct ValueRule {
    enum class Kind {
        COLUMN,       // terms[0]
        DIFFERENCE,   // terms[0] - terms[1], e.g. total carbohydrate less fibre
        RETINOL_EQUIVALENTS,  // retinol + beta-carotene/6 + (alpha-carotene + beta-cryptoxanthin)/12
    };
    Kind kind = Kind::COLUMN;
    std::array<ColumnTerm, 4> terms;
    int term_count = 0;
};

// Which source columns give a food's name, its code (optional: empty when none) and each of
// the thirteen values, and how the names of a source are shaped into a table's.
struct Mapping {
    ColumnTerm name;
    ColumnTerm code;
    std::array<ValueRule, NUTRIENT_COUNT> values;
    // A table as stored (the dump's own CSV): each name exactly as given, the foods in the
    // order given. Otherwise names are a source's: trimmed, cut to the field, made unique.
    bool as_stored = false;
    bool upper_names = false;  // "name = UPPER(COLUMN)": letters upper-cased
    bool sort_by_name = false; // "order = name": foods in the byte order of their names
};

// A parsed mapping, or the reason the text is not one ("line 4: ...").
struct MappingResult {
    bool ok = false;
    Mapping mapping;
    std::string error;
};

// Parses a mapping text: lines "KEY = ..." where KEY is name, code, order or one of the
// thirteen value keys; the name is "COLUMN" or "UPPER(COLUMN)", the order "source" or
// "name"; a value is "COLUMN UNIT", "COLUMN UNIT - COLUMN UNIT" or, for vitamin_a only,
// "RE(RETINOL UNIT, BETA_CAROTENE UNIT, ALPHA_CAROTENE UNIT, BETA_CRYPTOXANTHIN UNIT)".
// Columns holding blanks or ( ) , = are written in double quotes; # starts a comment.
[[nodiscard]] MappingResult parse_mapping(std::string_view text);

// The mapping of the tool's own CSV dump, a table as stored: columns "number", "name" and
// the thirteen keys, each in the unit of the food file.
[[nodiscard]] Mapping dump_mapping();

}  // namespace orbalix
