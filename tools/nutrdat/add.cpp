/*
 * Puts foods of one's own into a copy of the base table without changing how many foods it holds.
 * add_foods unpacks the base into records, then goes through fixed steps: foods named for
 * replacement are marked gone, own foods with a kept food's name overwrite it, foods at the end
 * make up the room still needed, and the rest are inserted one by one where place_food says. The
 * marks in gone and taken_by tie these steps together, so their order matters. An error returns at
 * once with ok false and an empty table; order and name faults in the finished table become
 * warnings.
 */
#include "add.h"

#include <algorithm>
#include <cstring>

#include "check.h"
#include "food_names.h"
#include "formatted.h"

namespace orbalix {
namespace {

// Counts bytes, so case matters; 0 when either is empty.
std::size_t common_length(std::string_view a, std::string_view b) {
    const std::size_t most = std::min(a.size(), b.size());
    std::size_t n = 0;
    while (n < most && a[n] == b[n]) ++n;
    return n;
}

// Both sides of a --replace comparison go through here, so " beef, raw " finds "BEEF, RAW". Bytes
// other than a to z keep their value.
std::string key_of(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    std::string key(name);
    for (char& c : key)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return key;
}

std::string shown(const FoodRecord& food) { return food_name_to_utf8(food.name()); }

}  // namespace

// With "APPLE", "APPLE PIE", "BREAD" and the new name "APPLE JAM", the longest shared beginning is
// "APPLE " (6 bytes), the run is "APPLE PIE" alone, and the result is 1. An empty table gives 0.
std::size_t place_food(const std::vector<std::string_view>& names, std::string_view name) {
    std::size_t longest = 0;
    for (const std::string_view other : names) longest = std::max(longest, common_length(other, name));
    // The run of foods that share the longest beginning; the whole table when none shares a
    // first byte.
    std::size_t first = 0, end = names.size();
    if (longest > 0) {
        const auto shares = [&](std::string_view other) {
            return common_length(other, name) >= longest;
        };
        first = static_cast<std::size_t>(std::find_if(names.begin(), names.end(), shares) - names.begin());
        // The run ends at the first food that does not share the beginning, which is why names
        // must come with such foods standing together.
        end = first;
        while (end < names.size() && shares(names[end])) ++end;
    }
    // Within the run, the branches part where neighbours share no more than that beginning.
    for (std::size_t i = first; i < end; ++i) {
        // "BEER" among "BEEF RAW", "BEEF STEW", "BEET" shares 3 bytes with each. "BEEF STEW" is no
        // border, as it shares 5 bytes with its neighbour, so "BEER" cannot split the two; "BEET"
        // is one and sorts after it, so the result is 2.
        const bool border = i == first || common_length(names[i - 1], names[i]) <= longest;
        if (border && name < names[i]) return i;
    }
    return end;
}

AddResult add_foods(std::string_view base, const std::vector<FoodRecord>& own,
                    std::string_view own_file, const std::vector<int>& own_lines,
                    const std::vector<std::string>& replace) {
    AddResult result;
    // base must hold at least FOOD_COUNT whole records; its size is not looked at here.
    std::vector<FoodRecord> foods(static_cast<std::size_t>(FOOD_COUNT));
    for (std::size_t n = 0; n < foods.size(); ++n)
        std::memcpy(foods[n].bytes.data(), base.data() + n * FOOD_RECORD_SIZE, FOOD_RECORD_SIZE);
    std::vector<bool> gone(foods.size(), false);
    const auto give_up = [&](std::size_t n, const char* why) {
        gone[n] = true;
        result.notes.push_back(formatted("food %zu \"%s\" makes room (%s)", n + 1,
                                         shown(foods[n]).c_str(), why));
    };
    for (const std::string& wanted : replace) {
        const std::string key = key_of(wanted);
        // Foods already gone are counted too, so a food named twice is still found and gets its
        // own message below.
        std::size_t found = foods.size(), count = 0;
        for (std::size_t n = 0; n < foods.size(); ++n)
            if (key_of(foods[n].name()) == key) {
                found = n;
                ++count;
            }
        if (count == 0) {
            result.error = formatted("--replace \"%s\": the base table has no such food", wanted.c_str());
            return result;
        }
        if (count > 1 || gone[found]) {
            result.error = formatted("--replace \"%s\": %s", wanted.c_str(),
                                     count > 1 ? "the base table holds more than one" : "named twice");
            return result;
        }
        give_up(found, "named");
    }
    // A food of one's own with the name of a food of the table that is kept takes that food's
    // place, so that its name still lands where it did; the others need room.
    constexpr std::size_t NOT_TAKEN = static_cast<std::size_t>(-1);
    // For each base food, the index in own of the food that took its place. Index 0 is a real one,
    // hence the separate mark.
    std::vector<std::size_t> taken_by(foods.size(), NOT_TAKEN);
    std::vector<const FoodRecord*> to_place;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const FoodRecord& mine = own[i];
        // Foods that are gone are passed over, so an own food named like a replaced one is placed
        // afresh. A slot already taken still matches, since its new record has the same name; that
        // is how a second claim is caught.
        std::size_t n = 0;
        while (n < foods.size() && (gone[n] || foods[n].name() != mine.name())) ++n;
        if (n == foods.size()) {
            to_place.push_back(&mine);
            continue;
        }
        if (taken_by[n] != NOT_TAKEN) {
            result.error = formatted("%.*s: lines %d and %d both name \"%s\", food %zu of the base "
                                     "table; give its figures once",
                                     static_cast<int>(own_file.size()), own_file.data(),
                                     own_lines[taken_by[n]], own_lines[i], shown(mine).c_str(), n + 1);
            return result;
        }
        result.notes.push_back(formatted("food %zu \"%s\" takes the figures given (the same name)",
                                         n + 1, shown(foods[n]).c_str()));
        foods[n] = mine;
        taken_by[n] = i;
    }
    // Each replaced food leaves a gap that an own food must fill: 3 to replace with 2 to place
    // would leave a table one short.
    if (replace.size() > to_place.size()) {
        const bool some_took_a_place = to_place.size() < own.size();
        result.error = formatted("%zu foods to replace but %zu to add%s: a table holds exactly %d",
                                 replace.size(), to_place.size(),
                                 some_took_a_place ? " beside those that take a food's place" : "",
                                 FOOD_COUNT);
        return result;
    }
    // With 5 foods to place and 2 replaced, the last 3 foods neither gone nor taken give way. At
    // most FOOD_COUNT own foods keeps this from running out of foods to give up.
    std::size_t room = replace.size();
    for (std::size_t n = foods.size(); n-- > 0 && room < to_place.size();)
        if (!gone[n] && taken_by[n] == NOT_TAKEN) {
            give_up(n, "at the end of the table");
            ++room;
        }
    std::vector<FoodRecord> kept;
    for (std::size_t n = 0; n < foods.size(); ++n)
        if (!gone[n]) kept.push_back(foods[n]);
    for (const FoodRecord* mine_at : to_place) {
        const FoodRecord& mine = *mine_at;
        // Collected anew for each food, because the insert below shifts the records these views
        // look into, and because the next food must see the one just placed.
        std::vector<std::string_view> names;
        for (const FoodRecord& food : kept) names.push_back(food.name());
        const std::size_t at = place_food(names, mine.name());
        kept.insert(kept.begin() + static_cast<std::ptrdiff_t>(at), mine);
    }
    for (const FoodRecord& food : kept)
        result.table.append(reinterpret_cast<const char*>(food.bytes.data()), food.bytes.size());
    result.warnings = name_and_order_faults(result.table);
    result.ok = true;
    return result;
}

}  // namespace orbalix
