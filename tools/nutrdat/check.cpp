/*
 * Looks through the bytes of a food table and describes each fault found as a line of text,
 * without stopping at the first. check_food_table tests the size and everything about the foods;
 * name_and_order_faults is limited to what hinders finding a food by typing. Both go through
 * check_foods, which takes the foods one at a time for names and values and then looks at their
 * order as a whole. Names are handled as views into the caller's bytes, and foods are numbered
 * from 1 in calls and messages.
 */
#include "check.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "data/food_record.h"
#include "food_names.h"
#include "formatted.h"
#include "value_columns.h"

namespace orbalix {
namespace {

// n must lie between 1 and the number of whole records in bytes; nothing here tests it.
FoodRecord record_at(std::string_view bytes, int n) {
    FoodRecord record;
    std::memcpy(record.bytes.data(), bytes.data() + (n - 1) * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
    return record;
}

// The tests run on the stored bytes, while shown is the same name as UTF-8 for the messages. An
// empty name gets that one fault and no other. Of several control bytes the first is reported.
void check_name(int n, std::string_view name, const std::string& shown, bool length,
                std::vector<std::string>& faults) {
    if (name.empty()) {
        faults.push_back(formatted("food %d: empty name", n));
        return;
    }
    if (std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
        faults.push_back(formatted("food %d \"%s\": lower-case letters, which typing never reaches",
                                   n, shown.c_str()));
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // for control bytes.
    const auto control = std::find_if(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20;
    });
    if (control != name.end())
        faults.push_back(formatted("food %d \"%s\": control byte 0x%02X, which typing never reaches",
                                   n, shown.c_str(), static_cast<unsigned char>(*control)));
    if (length && name.size() > static_cast<std::size_t>(LIST_NAME_COLUMNS))
        faults.push_back(formatted("food %d \"%s\": %zu characters, the list shows %d", n,
                                   shown.c_str(), name.size(), LIST_NAME_COLUMNS));
}

// At most one fault per value, the first that fits. NaN needs its own test, as it compares false
// with everything and would slip through the others. Minus infinity counts as infinite, not
// negative.
void check_values(int n, const FoodRecord& record, const std::string& shown,
                  std::vector<std::string>& faults) {
    for (int k = 1; k <= NUTRIENT_COUNT; ++k) {
        const float v = record.value(k);
        const ValueColumn& column = value_column(k);
        const auto key = column.key;
        const auto unit = unit_name(column.base_unit);
        const char* fault = nullptr;
        if (std::isnan(v)) fault = "is not a number";
        else if (std::isinf(v)) fault = "is infinite";
        else if (v < 0.0f) fault = "is negative:";
        else if (implausible_amount(k, v)) fault = "is implausible:";
        if (fault == nullptr) continue;
        // The fault texts ending in a colon belong to finite values and are followed by the
        // amount; the other two stand alone.
        if (std::isfinite(v))
            faults.push_back(formatted("food %d \"%s\": %.*s %s %.9g %.*s per 100 g", n,
                                       shown.c_str(), static_cast<int>(key.size()), key.data(),
                                       fault, static_cast<double>(v),
                                       static_cast<int>(unit.size()), unit.data()));
        else
            faults.push_back(formatted("food %d \"%s\": %.*s %s", n, shown.c_str(),
                                       static_cast<int>(key.size()), key.data(), fault));
    }
}

// record_at returns a temporary copy, so a view of its name would dangle. Only the length is taken
// from it, and the view is cut from bytes itself, where the name starts the record.
std::string_view name_at(std::string_view bytes, int n) {
    return bytes.substr(static_cast<std::size_t>((n - 1) * FOOD_RECORD_SIZE),
                        record_at(bytes, n).name().size());
}

// The search runs forward from the current food and never wraps, so the foods that begin
// with any text must stand together: a food parted from an earlier one that shares its
// first bytes by a food that does not is named once, with the shortest such beginning.
void check_prefix_runs(std::string_view bytes, int count, std::vector<std::string>& faults) {
    // Maps each beginning to the last food that had it. For "BEEF", "MILK", "BEER", the beginning
    // "B" was last seen at food 1 when food 3 comes, not at food 2, so food 3 is reported with
    // "B".
    std::unordered_map<std::string_view, int> last_with_prefix;
    for (int n = 1; n <= count; ++n) {
        const std::string_view name = name_at(bytes, n);
        bool reported = false;
        for (std::size_t length = 1; length <= name.size(); ++length) {
            const std::string_view prefix = name.substr(0, length);
            auto [it, fresh] = last_with_prefix.emplace(prefix, n);
            if (!fresh && it->second != n - 1 && !reported) {
                // The food after earlier cannot have this beginning, or it would be the last one
                // recorded; that makes it a fitting example of what lies between.
                const int earlier = it->second;
                faults.push_back(formatted(
                    "food %d \"%s\": out of order: it begins with \"%s\" like food %d \"%s\", "
                    "but food %d \"%s\" between them does not",
                    n, food_name_to_utf8(name).c_str(), food_name_to_utf8(prefix).c_str(), earlier,
                    food_name_to_utf8(name_at(bytes, earlier)).c_str(), earlier + 1,
                    food_name_to_utf8(name_at(bytes, earlier + 1)).c_str()));
                reported = true;
            }
            // Updated even after a report, so that a "BEES" following "BEER" in that example is in
            // order and not reported again.
            it->second = n;
        }
    }
}

// Which faults to look for: all, or only what keeps a food from being reached by typing.
enum class Checks { ALL, REACH };

// Covers the whole records present, at most FOOD_COUNT; a partial record at the end is passed
// over, so bytes of a wrong size can still be examined.
void check_foods(std::string_view bytes, Checks checks, std::vector<std::string>& faults) {
    const int count = static_cast<int>(
        std::min(bytes.size() / FOOD_RECORD_SIZE, static_cast<std::size_t>(FOOD_COUNT)));
    std::unordered_map<std::string_view, int> first_with_name;
    for (int n = 1; n <= count; ++n) {
        // The name's bytes live in bytes, so the views stay valid for the whole check.
        const std::string_view name = name_at(bytes, n);
        const std::string shown = food_name_to_utf8(name);
        check_name(n, name, shown, checks == Checks::ALL, faults);
        if (!name.empty()) {
            // emplace keeps the first entry, so a third food of the same name is also compared to
            // the first. Empty names are left out, since check_name has reported them.
            const auto [it, fresh] = first_with_name.emplace(name, n);
            if (!fresh)
                faults.push_back(formatted("food %d \"%s\": the same name as food %d", n,
                                           shown.c_str(), it->second));
        }
        if (checks == Checks::ALL) check_values(n, record_at(bytes, n), shown, faults);
    }
    check_prefix_runs(bytes, count, faults);
}

}  // namespace

// Compares in grams, so one limit serves nutrients kept in different units. An amount exactly at
// the limit is still accepted. value_fault asks here as well, which keeps building and checking in
// agreement.
bool implausible_amount(int k, double amount) {
    return convert_unit(amount, value_column(k).base_unit, MassUnit::G) > MOST_GRAMS_PER_100_G;
}

// longer says that the source went on past what bytes holds, so its size is then not compared. A
// size fault does not end the check; the foods that are there are still looked at.
std::vector<std::string> check_food_table(std::string_view bytes, bool longer) {
    std::vector<std::string> faults;
    if (longer)
        faults.push_back(formatted("more than %d bytes (%d records of %d bytes)", FOOD_FILE_SIZE,
                                   FOOD_COUNT, FOOD_RECORD_SIZE));
    else if (bytes.size() != static_cast<std::size_t>(FOOD_FILE_SIZE))
        faults.push_back(formatted("%zu bytes, not %d (%d records of %d bytes)", bytes.size(),
                                   FOOD_FILE_SIZE, FOOD_COUNT, FOOD_RECORD_SIZE));
    check_foods(bytes, Checks::ALL, faults);
    return faults;
}

// Says nothing about size or values, so callers must see to those themselves.
std::vector<std::string> name_and_order_faults(std::string_view bytes) {
    std::vector<std::string> faults;
    check_foods(bytes, Checks::REACH, faults);
    return faults;
}

}  // namespace orbalix
