/*
 * Builds a food table with predictable names and values, turns it into the bytes of the data file,
 * and moves whole files between disk and memory in binary mode. A test can take a table from
 * make_food_table, change single records, and pass the result through food_file_bytes to
 * write_file.
 */
#include "support/food_fixtures.h"

#include <cstdio>
#include <fstream>
#include <iterator>

namespace orbalix {

FoodTable make_food_table(std::initializer_list<std::string_view> names) {
    FoodTable foods{};
    auto name = names.begin();
    // Foods count from 1, so slot 0 keeps its value-initialised record and food_file_bytes leaves
    // it out.
    for (int n = 1; n <= FOOD_COUNT; ++n) {
        FoodRecord& food = foods[static_cast<std::size_t>(n)];
        if (name != names.end()) {
            food.set_name(*name++);
        } else {
            char filler[16];
            std::snprintf(filler, sizeof filler, "FILLER %03d", n);
            food.set_name(filler);
        }
        // Food 12 gets 12.05 as its value 5, so a value read from the wrong food or place stands
        // out.
        for (int k = 1; k <= NUTRIENT_COUNT; ++k)
            food.set_value(k, static_cast<float>(n) + static_cast<float>(k) / 100.0f);
    }
    return foods;
}

std::string food_file_bytes(const FoodTable& foods) {
    std::string bytes;
    for (int n = 1; n <= FOOD_COUNT; ++n) {
        const auto& record = foods[static_cast<std::size_t>(n)].bytes;
        bytes.append(reinterpret_cast<const char*>(record.data()), record.size());
    }
    return bytes;
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace orbalix
