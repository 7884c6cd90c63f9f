#include "build.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>

#include "csv_reader.h"
#include "data/food_record.h"
#include "food_names.h"
#include "formatted.h"

namespace orbalix {
namespace {

struct Food {
    std::string name;
    std::string code;
    std::array<float, NUTRIENT_COUNT> values{};
    int line = 0;
};

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::string where(const ColumnTerm& term) {
    return term.line > 0 ? formatted(" (mapping line %d)", term.line) : std::string();
}

// Reads the rows of a CSV table through a mapping; counts the values that are missing.
class RowReader {
public:
    explicit RowReader(const CsvTable& table) : table_(table) {}

    // The index of the term's column, or an error.
    bool find(const ColumnTerm& term, std::size_t& index) {
        const auto it = std::find(table_.header.begin(), table_.header.end(), term.column);
        if (it == table_.header.end())
            return fail(formatted("no column \"%s\"%s", term.column.c_str(), where(term).c_str()));
        index = static_cast<std::size_t>(it - table_.header.begin());
        return true;
    }

    // The term's amount in unit `to`; an empty field is missing and counts as 0.
    bool amount(const CsvRow& row, const ColumnTerm& term, MassUnit to, double& out) {
        std::size_t index = 0;
        if (!find(term, index)) return false;
        const std::string text(trimmed(row.fields[index]));
        if (text.empty()) {
            ++missing_[term.column];
            out = 0.0;
            return true;
        }
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text.c_str(), &end);
        if (end != text.c_str() + text.size())
            return fail(formatted("line %d: \"%s\" in column \"%s\" is not a number", row.line,
                                  text.c_str(), term.column.c_str()));
        out = convert_unit(v, term.unit, to);
        return true;
    }

    bool value(const CsvRow& row, const ValueRule& rule, MassUnit to, float& out) {
        std::array<double, 4> a{};
        for (int i = 0; i < rule.term_count; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (!amount(row, rule.terms[at], to, a[at])) return false;
        }
        double v = a[0];
        if (rule.kind == ValueRule::Kind::DIFFERENCE) v = a[0] - a[1];
        if (rule.kind == ValueRule::Kind::RETINOL_EQUIVALENTS)
            v = a[0] + a[1] / 6.0 + (a[2] + a[3]) / 12.0;
        out = static_cast<float>(v);
        return true;
    }

    bool fail(const std::string& what) {
        error_ = what;
        return false;
    }

    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::map<std::string, int>& missing() const { return missing_; }

private:
    const CsvTable& table_;
    std::map<std::string, int> missing_;
    std::string error_;
};

bool read_foods(const CsvTable& table, const Mapping& mapping, std::vector<Food>& foods,
                BuildResult& result) {
    RowReader reader(table);
    std::size_t name_index = 0, code_index = 0;
    const bool has_code = !mapping.code.column.empty();
    bool ok = reader.find(mapping.name, name_index) &&
              (!has_code || reader.find(mapping.code, code_index));
    // Every column is looked up before the rows, so that a missing one is named even when
    // the source holds no rows.
    std::size_t value_index = 0;
    for (const ValueRule& rule : mapping.values)
        for (int i = 0; ok && i < rule.term_count; ++i)
            ok = reader.find(rule.terms[static_cast<std::size_t>(i)], value_index);
    for (const CsvRow& row : table.rows) {
        if (!ok) break;
        Food food;
        food.line = row.line;
        food.name = row.fields[name_index];
        if (has_code) food.code = std::string(trimmed(row.fields[code_index]));
        for (int k = 1; ok && k <= NUTRIENT_COUNT; ++k) {
            const auto at = static_cast<std::size_t>(k - 1);
            ok = reader.value(row, mapping.values[at], value_column(k).base_unit, food.values[at]);
        }
        foods.push_back(std::move(food));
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

std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}

// The foods a selection names, in source order; each entry a code, or else a name in any case.
bool select_listed(std::vector<Food>& foods, const std::vector<std::string>& entries,
                   BuildResult& result) {
    std::unordered_map<std::string, std::vector<std::size_t>> by_code, by_name;
    for (std::size_t i = 0; i < foods.size(); ++i) {
        if (!foods[i].code.empty()) by_code[foods[i].code].push_back(i);
        by_name[upper_ascii(trimmed(foods[i].name))].push_back(i);
    }
    std::vector<bool> chosen(foods.size(), false);
    for (const std::string& entry : entries) {
        const std::vector<std::size_t>* found = nullptr;
        if (const auto code = by_code.find(entry); code != by_code.end()) found = &code->second;
        else if (const auto name = by_name.find(upper_ascii(entry)); name != by_name.end())
            found = &name->second;
        if (found == nullptr) {
            result.error = formatted("the selection names \"%s\", which the source does not hold",
                                     entry.c_str());
            return false;
        }
        if (found->size() > 1) {
            result.error = formatted("the selection names \"%s\", which %zu foods of the source "
                                     "share; use their codes", entry.c_str(), found->size());
            return false;
        }
        if (chosen[found->front()]) {
            result.error = formatted("the selection names \"%s\" twice", entry.c_str());
            return false;
        }
        chosen[found->front()] = true;
    }
    std::vector<Food> kept;
    for (std::size_t i = 0; i < foods.size(); ++i)
        if (chosen[i]) kept.push_back(std::move(foods[i]));
    foods = std::move(kept);
    return true;
}

bool select_foods(std::vector<Food>& foods, const Selection& selection, BuildResult& result) {
    const std::size_t source_count = foods.size();
    if (source_count < static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the source holds %zu foods; a table needs %d", source_count,
                                 FOOD_COUNT);
        return false;
    }
    if (selection.kind == Selection::Kind::FIRST) foods.resize(static_cast<std::size_t>(FOOD_COUNT));
    if (selection.kind == Selection::Kind::LISTED && !select_listed(foods, selection.entries, result))
        return false;
    if (selection.kind == Selection::Kind::NONE && source_count > static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the source holds %zu foods; a table holds %d: choose them with "
                                 "--select FILE or take the first with --first",
                                 source_count, FOOD_COUNT);
        return false;
    }
    if (foods.size() != static_cast<std::size_t>(FOOD_COUNT)) {
        result.error = formatted("the selection names %zu foods; a table holds %d", foods.size(),
                                 FOOD_COUNT);
        return false;
    }
    return true;
}

bool convert_names(std::vector<Food>& foods, BuildResult& result) {
    std::vector<std::string> names;
    for (const Food& food : foods) {
        FoodName name = food_name_from_utf8(food.name);
        if (name.bytes.empty()) {
            result.error = formatted("line %d: the food has no name", food.line);
            return false;
        }
        for (const std::string& w : name.warnings)
            result.warnings.push_back(formatted("line %d: %s", food.line, w.c_str()));
        names.push_back(std::move(name.bytes));
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i].size() > static_cast<std::size_t>(FOOD_NAME_SIZE))
            result.warnings.push_back(formatted("line %d: the name is cut to %d bytes",
                                                foods[i].line, FOOD_NAME_SIZE));
    for (const std::string& w : make_names_unique(names)) result.warnings.push_back(w);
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

}  // namespace

BuildResult build_food_table(std::string_view csv_text, const Mapping& mapping,
                             const Selection& selection) {
    BuildResult result;
    const CsvResult csv = parse_csv(csv_text);
    if (!csv.ok) {
        result.error = csv.error;
        return result;
    }
    std::vector<Food> foods;
    if (!read_foods(csv.table, mapping, foods, result) || !select_foods(foods, selection, result) ||
        !convert_names(foods, result))
        return result;
    std::sort(foods.begin(), foods.end(),
              [](const Food& a, const Food& b) { return a.name < b.name; });
    FoodRecord record;
    for (const Food& food : foods) {
        record.set_name(food.name);
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            record.set_value(k, food.values[static_cast<std::size_t>(k - 1)]);
        result.table.append(reinterpret_cast<const char*>(record.bytes.data()), record.bytes.size());
    }
    result.ok = true;
    return result;
}

std::vector<std::string> parse_selection(std::string_view text) {
    std::vector<std::string> entries;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.front() != '#') entries.emplace_back(line);
    }
    return entries;
}

}  // namespace orbalix
