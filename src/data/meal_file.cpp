#include "data/meal_file.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <cstdio>
#include <unordered_map>

#include "data/food_name_text.h"

namespace orbalix {
namespace {

constexpr std::string_view BOM = "\xEF\xBB\xBF";
constexpr int MAX_GRAMS = 32767;

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimmed(std::string_view text, bool (*blank)(char)) {
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool is_space(char c) { return c == ' '; }

// The name by which a food is looked up: its bytes without the blanks around them.
std::string_view key_of(const FoodRecord& food) { return trimmed(food.name(), is_space); }

// The parts one after the other.
std::string joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (const std::string_view part : parts) text.append(part);
    return text;
}

std::string quoted(std::string_view text) { return joined({"\"", text, "\""}); }

// The food numbers of each name of the table, in table order.
class FoodNameIndex {
public:
    explicit FoodNameIndex(const FoodTable& foods) : foods_(foods) {
        for (int f = 1; f <= FOOD_COUNT; ++f)
            numbers_[std::string(key_of(foods[static_cast<std::size_t>(f)]))].push_back(f);
    }
    [[nodiscard]] const std::vector<int>& numbers(const std::string& key) const {
        static const std::vector<int> NONE;
        const auto it = numbers_.find(key);
        return it == numbers_.end() ? NONE : it->second;
    }
    [[nodiscard]] std::string_view key(int food) const {
        return key_of(foods_[static_cast<std::size_t>(food)]);
    }

private:
    const FoodTable& foods_;
    std::unordered_map<std::string, std::vector<int>> numbers_;
};

std::string number_tag(int food) { return joined({"[#", std::to_string(food), "]"}); }

// "foods 12 and 340", "foods 12, 80 and 340".
std::string foods_named(const std::vector<int>& numbers) {
    std::string text = "foods";
    for (std::size_t i = 0; i < numbers.size(); ++i)
        text += (i == 0 ? " " : i + 1 == numbers.size() ? " and " : ", ") + std::to_string(numbers[i]);
    return text;
}

constexpr const char* TOO_MANY_ENTRIES = "more than 50 entries; a meal holds at most 50";

MealFileFault fault_at(int line, std::string cause) { return MealFileFault{line, std::move(cause)}; }

int line_of_offset(std::string_view text, std::size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// A first word that looks like a number but is not a whole number of grams: "-5", "12.5".
bool looks_like_a_number(std::string_view word) {
    if (!word.empty() && (word.front() == '-' || word.front() == '+')) word.remove_prefix(1);
    if (word.empty() || word.front() < '0' || word.front() > '9') return false;
    return word.find_first_not_of("0123456789.,") == std::string_view::npos;
}

// Reads one line that is neither blank nor a comment into an entry, or says why it is none.
bool read_entry(std::string_view line, int number, MealFileEntry& entry, MealFileFault& fault) {
    const std::size_t word_end = std::min(line.find_first_of(" \t"), line.size());
    const std::string_view word = line.substr(0, word_end);
    const bool digits = !word.empty() && word.find_first_not_of("0123456789") == std::string_view::npos;
    int grams = 0;
    const bool in_range = digits &&
                          std::from_chars(word.data(), word.data() + word.size(), grams).ec == std::errc{} &&
                          grams <= MAX_GRAMS;
    if (!in_range) {
        fault = digits || looks_like_a_number(word)
                    ? fault_at(number, joined({"the weight ", word,
                                               " is not a whole number of grams from 0 to 32767"}))
                    : fault_at(number, "neither an entry (grams, then a food's name) nor a comment (#)");
        return false;
    }
    const std::string_view name = trimmed(line.substr(word_end), is_blank);
    if (name.empty()) {
        fault = fault_at(number, joined({"the weight ", word, " is not followed by a food's name"}));
        return false;
    }
    entry = MealFileEntry{number, static_cast<std::int16_t>(grams), std::string(name)};
    return true;
}

// The food that a name ending in "[#N]" (after a blank, or alone for a food without a name)
// chooses, with the name before it in base; 0 when the name ends otherwise.
int chosen_number(std::string_view name, std::string_view& base) {
    if (name.size() < 4 || name.back() != ']') return 0;
    const std::size_t open = name.rfind("[#");
    if (open == std::string_view::npos || (open > 0 && !is_blank(name[open - 1]))) return 0;
    const std::string_view digits = name.substr(open + 2, name.size() - open - 3);
    int food = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), food);
    if (ec != std::errc{} || end != digits.data() + digits.size() || food < 1 || food > FOOD_COUNT) return 0;
    base = trimmed(name.substr(0, open), is_blank);
    return food;
}

// Upper-cases a..z, as the food search compares what is typed.
std::string ascii_upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

// "; food 12, "APPLES, RAW", begins with "APPLE"" for the first food that begins with the
// name's first word, in any case; empty when none does.
std::string closest_food(const FoodNameIndex& index, std::string_view name) {
    const std::string_view word = name.substr(0, std::min(name.find_first_of(" \t,"), name.size()));
    const FoodName cp437 = food_name_from_utf8(word);
    if (word.empty() || !cp437.warnings.empty()) return {};
    const std::string wanted = ascii_upper(cp437.bytes);
    for (int f = 1; f <= FOOD_COUNT; ++f) {
        if (ascii_upper(index.key(f)).starts_with(wanted))
            return joined({"; food ", std::to_string(f), ", ", quoted(food_name_to_utf8(index.key(f))),
                           ", begins with ", quoted(word)});
    }
    return {};
}

// The food number of an entry's name, or 0 with the fault.
int food_of(const FoodNameIndex& index, const MealFileEntry& entry, MealFileFault& fault) {
    const FoodName whole = food_name_from_utf8(entry.name);
    const std::vector<int>& named = whole.warnings.empty() ? index.numbers(whole.bytes) : index.numbers({});
    if (whole.warnings.empty() && named.size() == 1) return named.front();
    if (whole.warnings.empty() && named.size() > 1) {
        fault = fault_at(entry.line, joined({quoted(entry.name), " is the name of ", foods_named(named),
                                             " of the table; write ",
                                             quoted(joined({entry.name, "  ", number_tag(named.front())})),
                                             " or the like to choose one"}));
        return 0;
    }
    std::string_view base;
    if (const int chosen = chosen_number(entry.name, base)) {
        const FoodName base_name = food_name_from_utf8(base);
        if (base_name.warnings.empty() && index.key(chosen) == base_name.bytes) return chosen;
        fault = fault_at(entry.line, joined({"food ", std::to_string(chosen), " of the table is ",
                                             quoted(food_name_to_utf8(index.key(chosen))), ", not ",
                                             quoted(base)}));
        return 0;
    }
    fault = fault_at(entry.line, joined({quoted(entry.name), " is not a food of the table",
                                         closest_food(index, entry.name)}));
    return 0;
}

// A food's name as an entry line writes it: the name alone where the table holds it once,
// else with the food's number after it. The blanks before the number are as many as keep
// the whole from being the name of another food ("X  [#7]" may be a food's name too).
std::string written_name(const FoodNameIndex& index, int food) {
    const std::string key(index.key(food));
    if (!key.empty() && index.numbers(key).size() == 1) return food_name_to_utf8(key);
    std::string blanks = "  ";
    while (!index.numbers(key + blanks + number_tag(food)).empty()) blanks += ' ';
    return food_name_to_utf8(key + blanks + number_tag(food));
}

// The table's name for the heading: valid UTF-8 on one line, whatever bytes the path holds.
std::string printable(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        const std::size_t good = std::min(first_broken_utf8(text), text.size());
        for (const char c : text.substr(0, good))
            out += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
        if (good < text.size()) out += '?';
        text.remove_prefix(std::min(good + 1, text.size()));
    }
    return out;
}

}  // namespace

MealFileReading read_meal_text(std::string_view bytes) {
    MealFileReading reading;
    if (bytes.size() > MEAL_FILE_MAX_BYTES) {
        reading.fault = fault_at(0, "larger than 64 KiB");
        return reading;
    }
    if (bytes.starts_with(BOM)) bytes.remove_prefix(BOM.size());
    if (const std::size_t broken = first_broken_utf8(bytes); broken != std::string_view::npos) {
        char cause[32];
        std::snprintf(cause, sizeof cause, "not UTF-8 text (byte 0x%02X)", static_cast<unsigned char>(bytes[broken]));
        reading.fault = fault_at(line_of_offset(bytes, broken), cause);
        return reading;
    }
    if (const std::size_t zero = bytes.find('\0'); zero != std::string_view::npos) {
        reading.fault = fault_at(line_of_offset(bytes, zero), "not text (a zero byte)");
        return reading;
    }
    int number = 0;
    while (!bytes.empty()) {
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(std::min(end + 1, bytes.size()));
        ++number;
        // A CRLF line end, and blanks or carriage returns before it: a comment kept ends in
        // none of them, so that writing it again reads back the same.
        while (!line.empty() && (is_blank(line.back()) || line.back() == '\r')) line.remove_suffix(1);
        const std::string_view content = trimmed(line, is_blank);
        if (content.empty()) continue;
        if (content.front() == '#') {
            if (!content.starts_with(MEAL_FILE_HEADING)) reading.text.comments.emplace_back(line);
            continue;
        }
        if (reading.text.entries.size() == MEAL_CAPACITY) {
            reading.fault = fault_at(number, TOO_MANY_ENTRIES);
            return reading;
        }
        MealFileEntry entry;
        if (!read_entry(content, number, entry, reading.fault)) return reading;
        reading.text.entries.push_back(std::move(entry));
    }
    reading.ok = true;
    return reading;
}

MealResolution resolve_meal(const MealFileText& text, const FoodTable& foods) {
    MealResolution resolution;
    const FoodNameIndex index(foods);
    for (const MealFileEntry& entry : text.entries) {
        const int food = food_of(index, entry, resolution.fault);
        if (food == 0) return resolution;
        if (!append_meal_entry(resolution.meal, static_cast<std::int16_t>(food), entry.grams)) {
            resolution.fault = fault_at(entry.line, TOO_MANY_ENTRIES);
            return resolution;
        }
    }
    resolution.ok = true;
    return resolution;
}

std::string write_meal_text(const Meal& meal, const FoodTable& foods,
                            const std::vector<std::string>& comments, std::string_view table_name) {
    const FoodNameIndex index(foods);
    std::string text(MEAL_FILE_HEADING);
    text.append(" ").append(printable(table_name)).append("\n");
    for (const std::string& comment : comments) text.append(comment).append("\n");
    const int count = entry_count(meal.slots);
    for (int slot = 1; slot <= count; ++slot) {
        const MealEntry& entry = meal.slots[static_cast<std::size_t>(slot)];
        char grams[16];
        std::snprintf(grams, sizeof grams, "%5d  ", entry.grams);
        text.append(grams).append(written_name(index, entry.food)).append("\n");
    }
    return text;
}

}  // namespace orbalix
