/*
 * Reads a food CSV through a mapping and turns its rows into food records. build_food_table
 * streams the rows into Food values, picks the selected ones, converts their names, sorts if
 * asked, stores the values as singles and joins the records into a table. read_food_rows shares
 * the reading, naming and storing steps but neither selects nor sorts, so its records stay in step
 * with their lines. Each step reports through the same BuildResult and returns false to stop the
 * chain, with the reason in error. Names stay source text until convert_names, which is why
 * selecting comes before it and sorting after.
 */
#include "build.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "check.h"
#include "data/csv_text.h"
#include "data/food_record.h"
#include "food_names.h"
#include "formatted.h"

namespace orbalix {
namespace {

// One row on its way to a record. The name is source text until convert_names puts the table's
// bytes in its place; the code stays empty without a code column. values[k - 1] holds nutrient k
// in the table's unit, and line goes along so that messages can point to the source after
// selecting and sorting.
struct Food {
    std::string name;
    std::string code;
    std::array<double, NUTRIENT_COUNT> values{};
    int line = 0;
};

// Returns a view into s, so the text behind it must outlive the result. Carriage returns go too,
// which lets parse_selection split at '\n' alone and still read files with CRLF line ends.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Only a to z change. The bytes of UTF-8 letters beyond ASCII are left alone, so "é" and "É"
// remain different when names are compared.
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}

// A term without a mapping line (0) adds nothing to the message.
std::string where(const ColumnTerm& term) {
    return term.line > 0 ? formatted(" (mapping line %d)", term.line) : std::string();
}

// The source columns a value comes from, for messages.
std::string rule_columns(const ValueRule& rule) {
    if (rule.kind == ValueRule::Kind::COLUMN)
        return formatted("column \"%s\"", rule.terms[0].column.c_str());
    if (rule.kind == ValueRule::Kind::DIFFERENCE)
        return formatted("columns \"%s\" - \"%s\"", rule.terms[0].column.c_str(),
                         rule.terms[1].column.c_str());
    return "the retinol equivalents";
}

// Reads the rows of a CSV table through a mapping; counts the values that are missing.
class RowReader {
public:
    // Keeps a reference to the header, which must outlive the reader.
    explicit RowReader(const std::vector<std::string>& header) : header_(header) {}

    // The index of the term's column, or an error.
    bool find(const ColumnTerm& term, std::size_t& index) {
        // The match is exact, case and blanks included; of two columns with the same heading the
        // first is used.
        const auto it = std::find(header_.begin(), header_.end(), term.column);
        if (it == header_.end())
            return fail(formatted("no column \"%s\"%s", term.column.c_str(), where(term).c_str()));
        index = static_cast<std::size_t>(it - header_.begin());
        return true;
    }

    // The term's amount in unit `to`; an empty field is missing and counts as 0.
    bool amount(const CsvRow& row, const ColumnTerm& term, MassUnit to, double& out) {
        std::size_t index = 0;
        if (!find(term, index)) return false;
        // The index comes from the header, so the row must have at least as many fields as the
        // header.
        const std::string_view text = trimmed(row.fields[index]);
        if (text.empty()) {
            // Counted for each use: a column that two rules read adds 2 for one empty field.
            ++missing_[term.column];
            out = 0.0;
            return true;
        }
        double v = 0.0;
        if (!parse_decimal(text, v))
            return fail(formatted("line %d: \"%s\" in column \"%s\" is not a number", row.line,
                                  std::string(text).c_str(), term.column.c_str()));
        out = convert_unit(v, term.unit, to);
        return true;
    }

    // Terms beyond term_count stay 0, and term_count must not exceed the 4 slots of a. For retinol
    // equivalents, amounts of 100, 600, 120 and 0 give 100 + 600 / 6 + 120 / 12 = 210. Terms are
    // converted to the target unit before they are combined, so they may come in different units.
    bool value(const CsvRow& row, const ValueRule& rule, MassUnit to, double& out) {
        std::array<double, 4> a{};
        for (int i = 0; i < rule.term_count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (!amount(row, rule.terms[at], to, a[at])) return false;
        }
        out = a[0];
        // A missing second term leaves the first amount whole. A second term larger than the first
        // gives a negative value, which value_fault refuses later.
        if (rule.kind == ValueRule::Kind::DIFFERENCE) out = a[0] - a[1];
        if (rule.kind == ValueRule::Kind::RETINOL_EQUIVALENTS)
            out = a[0] + a[1] / 6.0 + (a[2] + a[3]) / 12.0;
        return true;
    }

    // Returns false so that a caller can record the message and leave in one statement.
    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }

    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::map<std::string, int>& missing() const { return missing_; }

private:
    const std::vector<std::string>& header_;
    std::map<std::string, int> missing_;
    std::string error_;
};

// Which rows are worth keeping while the source streams past: at most one more than a table
// holds, the first 501, or those a selection may name.
class RowKeeper {
public:
    // An entry does not say whether it is a code or a name, so its text goes into both sets. The
    // selection is held by reference and must outlive the keeper.
    RowKeeper(const Selection& selection, std::size_t most) : selection_(selection), most_(most) {
        for (const SelectionEntry& e : selection.entries) {
            codes_.insert(e.text);
            names_.insert(upper_ascii(e.text));
        }
    }
    // kept is the number of foods held before this one. With most_ at 501, NONE holds up to 502
    // and FIRST up to 501. LISTED may hold more than a table, as several foods can share a listed
    // name; select_listed sorts that out, so codes and names must be compared here as they are
    // there.
    [[nodiscard]] bool keeps(const Food& food, std::size_t kept) const {
        switch (selection_.kind) {
            case Selection::Kind::NONE: return kept <= most_;
            case Selection::Kind::FIRST: return kept < most_;
            case Selection::Kind::LISTED:
                return codes_.contains(food.code) || names_.contains(upper_ascii(trimmed(food.name)));
        }
        return false;
    }

private:
    const Selection& selection_;
    std::size_t most_;
    std::unordered_set<std::string> codes_, names_;
};

// source_count goes up for each row read, kept or not, so the callers learn the true size of the
// source although foods stays small. It is added to, so they start it at 0.
bool read_foods(CsvReader& csv, const Mapping& mapping, const Selection& selection,
                std::vector<Food>& foods, std::size_t& source_count, BuildResult& result) {
    if (!csv.read_header()) {
        result.error = csv.error();
        return false;
    }
    RowReader reader(csv.header());
    std::size_t name_index = 0, code_index = 0;
    const bool has_code = !mapping.code.column.empty();
    bool ok = reader.find(mapping.name, name_index) &&
              (!has_code || reader.find(mapping.code, code_index));
    // Every column is looked up before the rows, so that a missing one is named even when
    // the source holds no rows.
    std::size_t value_index = 0;
    // The index found here is thrown away; amount looks the column up again for each field.
    for (const ValueRule& rule : mapping.values)
        for (int i = 0; ok && i < rule.term_count; ++i)
            ok = reader.find(rule.terms[static_cast<std::size_t>(i)], value_index);
    const RowKeeper keeper(selection, static_cast<std::size_t>(FOOD_COUNT));
    CsvRow row;
    while (ok && csv.next(row)) {
        Food food;
        food.line = row.line;
        food.name = std::move(row.fields[name_index]);
        // Trimmed because selection entries are, and codes are compared exactly.
        if (has_code) food.code = std::string(trimmed(row.fields[code_index]));
        // Values are read before the keeper decides. A field that is not a number therefore stops
        // the build even in a row that would not be selected, and the counts of missing values
        // cover the whole source.
        for (int k = 1; ok && k <= NUTRIENT_COUNT; ++k) {
            const auto at = static_cast<std::size_t>(k - 1);
            ok = reader.value(row, mapping.values[at], value_column(k).base_unit, food.values[at]);
        }
        ++source_count;
        if (ok && keeper.keeps(food, foods.size())) foods.push_back(std::move(food));
    }
    // The loop also ends when the CSV reader fails, so its error has to be asked for before the
    // foods are taken as complete.
    if (ok && !csv.error().empty()) {
        result.error = csv.error();
        return false;
    }
    if (!ok) {
        result.error = reader.error();
        return false;
    }
    for (const auto& [column, count] : reader.missing())
        result.notes.push_back(formatted("column \"%s\": %d missing %s taken as 0",
                                         column.c_str(), count, count == 1 ? "value" : "values"));
    return true;
}

// The foods a selection names, in the order of the list; each entry a code, or else a name
// in any case. Every entry that names no food, more than one, or a food named before is
// reported, one line each.
bool select_listed(std::vector<Food>& foods, const Selection& selection, BuildResult& result) {
    // Foods without a code stay out of by_code, or they would all share the empty key. An entry is
    // tried as a code first, so a text that is one food's code and another's name picks the first
    // of these.
    std::unordered_map<std::string, std::vector<std::size_t>> by_code, by_name;
    for (std::size_t i = 0; i < foods.size(); ++i) {
        if (!foods[i].code.empty()) by_code[foods[i].code].push_back(i);
        by_name[upper_ascii(trimmed(foods[i].name))].push_back(i);
    }
    // The list line that chose each food, 0 while none has. This works because parse_selection
    // counts lines from 1.
    std::vector<int> chosen_on(foods.size(), 0);
    std::vector<Food> kept;
    std::vector<std::string> faults;
    const char* const list = selection.name.c_str();
    for (const SelectionEntry& entry : selection.entries) {
        const std::vector<std::size_t>* found = nullptr;
        if (const auto code = by_code.find(entry.text); code != by_code.end()) found = &code->second;
        else if (const auto name = by_name.find(upper_ascii(entry.text)); name != by_name.end())
            found = &name->second;
        if (found == nullptr) {
            faults.push_back(formatted("the selection %s names \"%s\" on line %d, which the "
                                       "source does not hold", list, entry.text.c_str(),
                                       entry.line));
            continue;
        }
        if (found->size() > 1) {
            faults.push_back(formatted("the selection %s names \"%s\" on line %d, which %zu "
                                       "foods of the source share; use their codes",
                                       list, entry.text.c_str(), entry.line, found->size()));
            continue;
        }
        int& first = chosen_on[found->front()];
        if (first != 0) {
            faults.push_back(formatted("the selection %s names \"%s\" on line %d, and the same "
                                       "food on line %d", list, entry.text.c_str(), entry.line,
                                       first));
            continue;
        }
        first = entry.line;
        kept.push_back(foods[found->front()]);
    }
    // Faults are gathered over the whole list and joined, so that one run shows them all. foods is
    // left as it was in that case.
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            if (!result.error.empty()) result.error += '\n';
            result.error += fault;
        }
        return false;
    }
    foods = std::move(kept);
    return true;
}

// The size of the source is tested first, so that a short source is named as the reason and not
// the selection. What passes is exactly FOOD_COUNT foods.
bool select_foods(std::vector<Food>& foods, std::size_t source_count, const Selection& selection,
                  BuildResult& result) {
    if (source_count < static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the source holds %zu foods; a table needs %d", source_count,
                                 FOOD_COUNT);
        return false;
    }
    if (selection.kind == Selection::Kind::LISTED && !select_listed(foods, selection, result))
        return false;
    if (selection.kind == Selection::Kind::NONE && source_count > static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the source holds %zu foods; a table holds %d: choose them with "
                                 "--select FILE or take the first with --first",
                                 source_count, FOOD_COUNT);
        return false;
    }
    // This bites for LISTED: 500 good entries are refused here. NONE and FIRST arrive with the
    // right number once the tests above have passed.
    if (foods.size() != static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the selection names %zu foods; a table holds %d", foods.size(),
                                 FOOD_COUNT);
        return false;
    }
    return true;
}

// Each value as the single it is stored as: refused when no table can hold it or, unless
// allowed, when no food holds that much; a warning where storing changes it by more than a
// single's rounding.
bool store_values(const std::vector<Food>& foods, const Mapping& mapping, Implausible implausible,
                  std::vector<std::array<float, NUTRIENT_COUNT>>& stored, BuildResult& result) {
    // Appends one array per food in the same order, so stored[i] belongs to foods[i] if stored
    // came in empty.
    for (const Food& food : foods) {
        auto& out = stored.emplace_back();
        for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
            const auto at = static_cast<std::size_t>(k - 1);
            const double v = food.values[at];
            const float f = static_cast<float>(v);
            const std::string columns = rule_columns(mapping.values[at]);
            if (const std::string fault = value_fault(k, v, implausible); !fault.empty()) {
                result.error = formatted("line %d, %s: %s", food.line, columns.c_str(), fault.c_str());
                return false;
            }
            // Rounding to the nearest single moves a value in the normal range by at most 2^-24 of
            // itself, so 0.1 passes quietly. Values too small for that range lose more: 1e-50
            // becomes 0 and is reported. Values too large were refused just above.
            if (std::fabs(static_cast<double>(f) - v) > std::fabs(v) * 0x1p-23)
                result.warnings.push_back(formatted("line %d, %s: %.9g is stored as %.9g",
                                                    food.line, columns.c_str(), v,
                                                    static_cast<double>(f)));
            out[at] = f;
        }
    }
    return true;
}

// The order of steps counts: names are converted, upper-cased and cut before they are made unique,
// since two that differ only past the cut become equal by it. names[i] belongs to foods[i]
// throughout, so foods must not be reordered in between. With as_stored, trimming, the refusal of
// empty names and the renaming of equal ones are left out, so the names come through as the dump
// had them.
bool convert_names(std::vector<Food>& foods, const Mapping& mapping, BuildResult& result) {
    std::vector<std::string> names;
    const auto warn = [&result](int line, const std::vector<std::string>& warnings) {
        for (const std::string& w : warnings)
            result.warnings.push_back(formatted("line %d: %s", line, w.c_str()));
    };
    for (const Food& food : foods) {
        // A dump writes a name that a spreadsheet would take for a formula with a text mark
        // before it; a source's names are its own.
        FoodName name = food_name_from_utf8(mapping.as_stored ? text_from_csv_value(food.name)
                                                              : trimmed(food.name));
        warn(food.line, name.warnings);
        // Works on the converted bytes and may bring warnings of its own, hence the second call to
        // warn.
        if (mapping.upper_names) {
            name = upper_cased(name.bytes);
            warn(food.line, name.warnings);
        }
        if (name.bytes.empty() && !mapping.as_stored) {
            result.error = formatted("line %d: the food has no name", food.line);
            return false;
        }
        names.push_back(std::move(name.bytes));
    }
    // The limit applies to bytes of the converted name, not to characters of the source.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() > static_cast<std::size_t>(FOOD_NAME_SIZE)) {
            result.warnings.push_back(formatted("line %d: the name is cut to %d bytes",
                                                foods[i].line, FOOD_NAME_SIZE));
            names[i].resize(static_cast<std::size_t>(FOOD_NAME_SIZE));
        }
    }
    if (!mapping.as_stored)
        for (const std::string& w : make_names_unique(names)) result.warnings.push_back(w);
    // A loop of its own because make_names_unique may have changed the names; the length that
    // counts for the list is that of the final name.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i].size() > static_cast<std::size_t>(LIST_NAME_COLUMNS))
            result.warnings.push_back(formatted("line %d: \"%s\" is longer than the %d columns "
                                                "the list shows", foods[i].line,
                                                food_name_to_utf8(names[i]).c_str(),
                                                LIST_NAME_COLUMNS));
        foods[i].name = std::move(names[i]);
    }
    return true;
}

// Values are stored for the whole list first, so a refused value leaves records without a single
// new entry. Records follow the order of foods, which is why the caller sorts beforehand.
bool make_records(const std::vector<Food>& foods, const Mapping& mapping, Implausible implausible,
                  std::vector<FoodRecord>& records, BuildResult& result) {
    std::vector<std::array<float, NUTRIENT_COUNT>> stored;
    if (!store_values(foods, mapping, implausible, stored, result)) return false;
    for (std::size_t i = 0; i < foods.size(); ++i) {
        FoodRecord& record = records.emplace_back();
        record.set_name(foods[i].name);
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            record.set_value(k, stored[i][static_cast<std::size_t>(k - 1)]);
    }
    return true;
}

}  // namespace

// The sign is tested on the double, so -1e-50 is refused although it would round to zero. The
// limits are tested on the single: 1e39 is beyond its range, while 100.000001 g is stored as 100
// and accepted, in agreement with check_values, which sees just the stored single.
std::string value_fault(int k, double v, Implausible implausible) {
    const float f = static_cast<float>(v);
    if (v < 0.0) return formatted("%.9g is negative; no food holds a negative amount", v);
    if (!std::isfinite(f))
        return formatted("%.9g is more than a table can store (%.9g)", v, static_cast<double>(FLT_MAX));
    if (implausible == Implausible::REFUSED && implausible_amount(k, static_cast<double>(f))) {
        const std::string_view unit = unit_name(value_column(k).base_unit);
        return formatted("%.9g %.*s per 100 g is implausible, more than 100 g per 100 g "
                         "(--allow-implausible takes it)", static_cast<double>(f),
                         static_cast<int>(unit.size()), unit.data());
    }
    return {};
}

// Any number of foods up to FOOD_COUNT is fine here. On failure records may already be filled
// while lines is empty, so callers must look at result.ok first.
FoodRows read_food_rows(ByteSource& csv_bytes, const Mapping& mapping, Implausible implausible) {
    FoodRows rows;
    CsvReader csv(csv_bytes);
    std::vector<Food> foods;
    std::size_t count = 0;
    // The default kind is NONE, which keeps rows in source order, up to one more than a table
    // holds.
    const Selection all;
    if (!read_foods(csv, mapping, all, foods, count, rows.result) ||
        !convert_names(foods, mapping, rows.result) ||
        !make_records(foods, mapping, implausible, rows.records, rows.result))
        return rows;
    // Tested on the count of rows read, as foods stops growing at 502. It comes last, so a bad
    // name or value among the kept foods is reported instead.
    if (count > static_cast<std::size_t>(FOOD_COUNT)) {
        rows.result.error = formatted("%zu foods, more than a table holds", count);
        return rows;
    }
    for (const Food& food : foods) rows.lines.push_back(food.line);
    rows.result.ok = true;
    return rows;
}

BuildResult build_food_table(ByteSource& csv_bytes, const Mapping& mapping,
                             const Selection& selection, Implausible implausible) {
    BuildResult result;
    CsvReader csv(csv_bytes);
    std::vector<Food> foods;
    std::size_t source_count = 0;
    if (!read_foods(csv, mapping, selection, foods, source_count, result) ||
        !select_foods(foods, source_count, selection, result) ||
        !convert_names(foods, mapping, result))
        return result;
    // Names are in the table's bytes by now and compare byte by byte. The sort is stable, so equal
    // names, which can remain with as_stored, keep their order from the source.
    if (mapping.sort_by_name)
        std::stable_sort(foods.begin(), foods.end(),
                         [](const Food& a, const Food& b) { return a.name < b.name; });
    std::vector<FoodRecord> records;
    if (!make_records(foods, mapping, implausible, records, result)) return result;
    for (const FoodRecord& record : records)
        result.table.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    // These are warnings: a table whose foods cannot all be reached by typing is still built.
    for (const std::string& fault : name_and_order_faults(result.table))
        result.warnings.push_back(fault);
    result.ok = true;
    return result;
}

std::vector<SelectionEntry> parse_selection(std::string_view text) {
    std::vector<SelectionEntry> entries;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    for (int line = 1; !text.empty(); ++line) {
        const std::size_t end = text.find('\n');
        const std::string_view entry = trimmed(text.substr(0, end));
        // Without a final newline the rest of the text is the last line, and the view is emptied
        // to end the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!entry.empty() && entry.front() != '#') entries.push_back({std::string(entry), line});
    }
    return entries;
}

// The form is checked by hand because strtod would also take leading blanks, "inf" or "0x10" and
// would stop quietly at trailing text. On false, value is left untouched.
bool parse_decimal(std::string_view text, double& value) {
    std::size_t i = 0;
    const auto digits = [&text, &i] {
        const std::size_t from = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        return i - from;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // Digits on both sides of the point count together, so "5." and ".5" are numbers and "." is
    // not.
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    if (i != text.size()) return false;
    // strtod needs a terminating zero, which a view does not promise. "1e999" comes back infinite,
    // and value_fault refuses it.
    const std::string copy(text);
    // "1e-400" gives 0 but has a digit other than 0 before its exponent, so it becomes the
    // smallest double. In "0e5" the 5 comes after the e, so it stays 0.
    value = std::strtod(copy.c_str(), nullptr);
    // Below the doubles, too: keep it above 0 so that storing it is seen to change it.
    if (value == 0.0 && copy.find_first_of("123456789") < copy.find_first_of("eE"))
        value = std::copysign(std::numeric_limits<double>::denorm_min(), value);
    return true;
}

}  // namespace orbalix
