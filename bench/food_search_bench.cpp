// Time per typed character of the food search over a table of 501 foods.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <span>
#include <string_view>

#include "entry/food_search.h"
#include "entry/food_selector.h"

namespace orbalix {
namespace {

// Food names shaped like a real table's: a kind, a cut or form, a way of cooking.
FoodTable realistic_foods() {
    static constexpr std::string_view KINDS[] = {"APPLES", "BEANS",   "BEEF", "BREAD",
                                                 "CHEESE", "CHICKEN", "FISH", "MILK",
                                                 "PORK",   "RICE",    "SOUP"};
    static constexpr std::string_view FORMS[] = {"RAW",   "COOKED", "CANNED",
                                                 "DRIED", "FROZEN", "FRESH"};
    FoodTable foods{};
    for (int n = 1; n <= FOOD_COUNT; ++n) {
        char name[FOOD_NAME_SIZE + 1];
        std::snprintf(name, sizeof name, "%s, %s, ITEM %03d",
                      KINDS[static_cast<std::size_t>(n) % std::size(KINDS)].data(),
                      FORMS[static_cast<std::size_t>(n / 11) % std::size(FORMS)].data(), n);
        foods[static_cast<std::size_t>(n)].set_name(name);
    }
    foods[FOOD_COUNT].set_name("ZUCCHINI, RAW");
    return foods;
}

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A first character that only the last food begins with: the scan runs over all 501.
void first_character_only_the_last_food_continues(benchmark::State& state) {
    const FoodTable foods = realistic_foods();
    for (auto _ : state) benchmark::DoNotOptimize(find_food(foods, 1, bytes_of("Z")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(first_character_only_the_last_food_continues);

// A typical character: the next match lies a few foods on from the current one.
void typical_character(benchmark::State& state) {
    const FoodTable foods = realistic_foods();
    for (auto _ : state) benchmark::DoNotOptimize(find_food(foods, 1, bytes_of("CHICKEN, F")));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(typical_character);

// The longest comparison: all 501 fields share 49 bytes and only the last food has the 50th.
void fifty_bytes_against_every_food(benchmark::State& state) {
    FoodTable foods{};
    std::array<char, FOOD_NAME_SIZE> name{};
    name.fill('X');
    for (int n = 1; n <= FOOD_COUNT; ++n) {
        name[FOOD_NAME_SIZE - 1] = n == FOOD_COUNT ? 'Y' : 'X';
        foods[static_cast<std::size_t>(n)].set_name(std::string_view(name.data(), name.size()));
    }
    name[FOOD_NAME_SIZE - 1] = 'Y';
    const std::string_view prefix(name.data(), name.size());
    for (auto _ : state) benchmark::DoNotOptimize(find_food(foods, 1, bytes_of(prefix)));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(fifty_bytes_against_every_food);

// A platform with no screen that types Z and Enter for ever.
class TypingPlatform : public Platform {
public:
    void present(const Screen&) override {}
    KeyStroke wait_key() override {
        return KeyStroke{(next_ ^= 1) != 0 ? std::uint8_t{'Z'} : std::uint8_t{13}, 0};
    }
    bool keys_waiting() override { return false; }
    void tone(int, int) override {}
    void start_tone(int, int) override {}
    bool printer_open() override { return false; }
    std::uint8_t printer_put(std::uint8_t) override { return 0; }
    void printer_close() override {}

private:
    int next_ = 0;
};

// The whole dialogue for a worst-case character: start, Z (search, echo, list), Enter.
void selector_round_with_the_worst_character(benchmark::State& state) {
    TypingPlatform platform;
    Session session{platform};
    session.foods = realistic_foods();
    for (auto _ : state) benchmark::DoNotOptimize(select_food(session));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(selector_round_with_the_worst_character);

}  // namespace
}  // namespace orbalix
