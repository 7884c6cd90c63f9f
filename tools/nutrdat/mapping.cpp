/*
 * Turns a mapping text into a Mapping, one line at a time: the line is split into tokens, its key
 * picks a slot number, and a reader walks the tokens after the "=" to fill the matching field. The
 * reading helpers return false at the first problem and leave the reason in the reader;
 * parse_mapping puts the line number in front and gives up there. Once the text is used up, a last
 * pass looks for required keys that have no line. The mapping for the tool's own dump is built
 * directly, without any text.
 */
#include "mapping.h"

#include <optional>
#include <vector>

#include "formatted.h"

namespace orbalix {
namespace {

// quoted is kept beside the text so that "(" or "-" written in quotes is taken as a column name,
// not as a mark.
struct Token {
    std::string text;
    bool quoted = false;
    [[nodiscard]] bool is(std::string_view punctuation) const {
        return !quoted && text == punctuation;
    }
};

// A minus is not among these, so it stays part of a word: TOTAL-FIBRE is one column name, and a
// difference needs blanks around its minus, as in "A g - B g".
bool is_punctuation(char c) { return c == '(' || c == ')' || c == ',' || c == '='; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line into words, quoted words and the marks ( ) , =; false on an open quote.
bool tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (is_blank(c)) {
            ++i;
        } else if (c == '#') {
            // A # starts a comment just at the beginning of a token; in A#1 the word loop below
            // takes it as an ordinary character.
            break;
        } else if (is_punctuation(c)) {
            tokens.push_back({std::string(1, c), false});
            ++i;
        } else if (c == '"') {
            Token t{"", true};
            for (++i;; ++i) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    // A doubled quote stands for one quote inside the name, so "a""b" gives a"b.
                    // The extra ++i steps over the second of the pair, which would otherwise close
                    // the name.
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        t.text += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                t.text += line[i];
            }
            tokens.push_back(std::move(t));
        } else {
            Token t;
            while (i < line.size() && !is_blank(line[i]) && !is_punctuation(line[i]) &&
                   line[i] != '"')
                t.text += line[i++];
            tokens.push_back(std::move(t));
        }
    }
    return true;
}

std::optional<MassUnit> parse_unit(std::string_view word) {
    if (word == "g") return MassUnit::G;
    if (word == "mg") return MassUnit::MG;
    if (word == "\u00B5g" || word == "\u03BCg" || word == "ug" || word == "mcg")
        return MassUnit::UG;
    return std::nullopt;
}

// Reads the tokens of one line after "KEY =".
class RuleReader {
public:
    RuleReader(const std::vector<Token>& tokens, int line) : tokens_(tokens), line_(line) {}

    bool read_column(ColumnTerm& term) {
        if (at_ >= tokens_.size() || (!tokens_[at_].quoted && is_mark(tokens_[at_].text)))
            return fail("a column name is missing");
        term.column = tokens_[at_++].text;
        term.line = line_;
        return true;
    }

    bool read_term(ColumnTerm& term) {
        if (!read_column(term)) return false;
        if (at_ >= tokens_.size() || tokens_[at_].quoted || is_mark(tokens_[at_].text))
            return fail(formatted("the unit of column \"%s\" is missing; use g, mg or \u00B5g",
                                  term.column.c_str()));
        const auto unit = parse_unit(tokens_[at_].text);
        if (!unit)
            return fail(formatted("unknown unit \"%s\"; use g, mg or \u00B5g",
                                  tokens_[at_].text.c_str()));
        term.unit = *unit;
        ++at_;
        return true;
    }

    bool expect(std::string_view mark) {
        if (at_ < tokens_.size() && tokens_[at_].is(mark)) {
            ++at_;
            return true;
        }
        return fail(formatted("\"%.*s\" expected", static_cast<int>(mark.size()), mark.data()));
    }

    [[nodiscard]] bool next_is(std::string_view mark) const {
        return at_ < tokens_.size() && tokens_[at_].is(mark);
    }
    [[nodiscard]] bool at_end() const { return at_ >= tokens_.size(); }
    // The word alone is not enough: "(" must follow, so a column that is itself called RE can
    // still be mapped, as in "RE ug".
    [[nodiscard]] bool next_is_call(std::string_view function) const {
        return at_ + 1 < tokens_.size() && tokens_[at_].is(function) && tokens_[at_ + 1].is("(");
    }
    [[nodiscard]] bool next_is_word() const {
        return at_ < tokens_.size() && !tokens_[at_].quoted && !is_mark(tokens_[at_].text);
    }
    // Does no bounds check, so next_is_word must have returned true first.
    std::string take_word() { return tokens_[at_++].text; }
    void skip(std::size_t n) { at_ += n; }

    bool fail(const std::string& what) {
        if (error_.empty()) error_ = what;
        return false;
    }
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    static bool is_mark(std::string_view text) {
        return text == "(" || text == ")" || text == "," || text == "=" || text == "-";
    }

    const std::vector<Token>& tokens_;
    int line_;
    std::size_t at_ = 2;  // past "KEY" and "="
    std::string error_;
};

// For "vitamin_a = RE(A ug, B ug, C ug, D ug)" the reader starts at RE, skip(2) moves it to A, and
// four terms follow, with a comma asked for before each but the first. Otherwise one term is read,
// and a lone minus after it asks for a second: "X g - Y g" ends as DIFFERENCE with term_count 2. A
// third term is left unread, which parse_mapping then refuses.
bool read_rule(RuleReader& reader, bool vitamin_a, ValueRule& rule) {
    if (vitamin_a && reader.next_is_call("RE")) {
        reader.skip(2);
        rule.kind = ValueRule::Kind::RETINOL_EQUIVALENTS;
        rule.term_count = 4;
        for (int i = 0; i < 4; ++i) {
            if (i > 0 && !reader.expect(",")) return false;
            if (!reader.read_term(rule.terms[static_cast<std::size_t>(i)])) return false;
        }
        return reader.expect(")");
    }
    if (!reader.read_term(rule.terms[0])) return false;
    rule.kind = ValueRule::Kind::COLUMN;
    rule.term_count = 1;
    if (reader.next_is("-")) {
        reader.skip(1);
        if (!reader.read_term(rule.terms[1])) return false;
        rule.kind = ValueRule::Kind::DIFFERENCE;
        rule.term_count = 2;
    }
    return true;
}

bool read_name(RuleReader& reader, Mapping& mapping) {
    if (!reader.next_is_call("UPPER")) return reader.read_column(mapping.name);
    reader.skip(2);
    mapping.upper_names = true;
    return reader.read_column(mapping.name) && reader.expect(")");
}

bool read_order(RuleReader& reader, Mapping& mapping) {
    // A quoted word, a mark or an empty rest gives "" here, which the test below refuses.
    const std::string word = reader.next_is_word() ? reader.take_word() : "";
    if (word != "name" && word != "source")
        return reader.fail("the order is \"source\" or \"name\"");
    mapping.sort_by_name = word == "name";
    return true;
}

int value_number(std::string_view key) {
    for (int k = 1; k <= NUTRIENT_COUNT; ++k)
        if (value_column(k).key == key) return k;
    return 0;
}

}  // namespace

MappingResult parse_mapping(std::string_view text) {
    MappingResult result;
    std::array<int, NUTRIENT_COUNT + 3> seen_on{};  // 0: name, 1..13: values, 14: code, 15: order
    int line = 0;
    const auto fail = [&result, &line](const std::string& what) {
        result.error = formatted("line %d: %s", line, what.c_str());
        return result;
    };
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view current = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::vector<Token> tokens;
        if (!tokenize(current, tokens)) return fail("a quoted column name is not closed");
        if (tokens.empty()) continue;
        if (tokens.size() < 2 || tokens[0].quoted || !tokens[1].is("="))
            return fail("\"KEY = ...\" expected");
        const std::string& key = tokens[0].text;
        const int k = key == "name"    ? 0
                      : key == "code"  ? NUTRIENT_COUNT + 1
                      : key == "order" ? NUTRIENT_COUNT + 2
                                       : value_number(key);
        // Slot 0 stands both for name and for a key that value_number did not find, so the text of
        // the key has to decide.
        if (k == 0 && key != "name") return fail(formatted("unknown key \"%s\"", key.c_str()));
        // Holds the line where the key first appeared; lines count from 1, so 0 means not seen
        // yet.
        auto& first = seen_on[static_cast<std::size_t>(k)];
        if (first != 0) return fail(formatted("%s is mapped twice (first on line %d)",
                                              key.c_str(), first));
        first = line;
        RuleReader reader(tokens, line);
        bool read = false;
        // Slot 8 alone may use the RE form, so that number must stay in step with the place of
        // vitamin_a among the value columns.
        if (k == 0)
            read = read_name(reader, result.mapping);
        else if (k == NUTRIENT_COUNT + 1)
            read = reader.read_column(result.mapping.code);
        else if (k == NUTRIENT_COUNT + 2)
            read = read_order(reader, result.mapping);
        else
            read = read_rule(reader, k == 8, result.mapping.values[static_cast<std::size_t>(k - 1)]);
        // A rule has to use up its whole line: in "name = A B" the reader stops after A, and the
        // leftover B makes the line an error.
        if (read && !reader.at_end()) read = reader.fail("unexpected text at the end");
        if (!read) return fail(reader.error());
    }
    // Ends at NUTRIENT_COUNT, so code and order may be left out while name and each value are
    // required. The message has no line number because a missing key belongs to no line.
    for (int k = 0; k <= NUTRIENT_COUNT; ++k) {
        if (seen_on[static_cast<std::size_t>(k)] != 0) continue;
        const std::string_view key = k == 0 ? "name" : value_column(k).key;
        result.error = formatted("%.*s is not mapped", static_cast<int>(key.size()), key.data());
        return result;
    }
    result.ok = true;
    return result;
}

// Each rule keeps its default kind, COLUMN, with one term whose line is 0. Value numbers start at
// 1 and the array at 0, hence k - 1.
Mapping dump_mapping() {
    Mapping m;
    m.name = {"name", MassUnit::G, 0};
    m.code = {"number", MassUnit::G, 0};
    m.as_stored = true;
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        ValueRule& rule = m.values[static_cast<std::size_t>(k - 1)];
        rule.terms[0] = {std::string(value_column(k).key), value_column(k).base_unit, 0};
        rule.term_count = 1;
    }
    return m;
}

}  // namespace orbalix
