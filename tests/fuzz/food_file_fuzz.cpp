// Random files into the food table loader. A file of at least 51,102 bytes loads exactly
// its first 51,102 bytes; a shorter one fails to read, keeping the whole records it had;
// slot 0 is never written, and every name stays inside its 50-byte field.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/food_record.h"
#include "data/food_table_file.h"

namespace {

char work_file[] = "/tmp/orbalix-food-file-fuzz-XXXXXX";

void check(bool holds) {
    if (!holds) std::abort();
}

void remove_work_file() {
    std::remove(work_file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const int fd = mkstemp(work_file);
    check(fd >= 0);
    close(fd);
    std::atexit(remove_work_file);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(work_file, "wb");
    check(file != nullptr);
    check(std::fwrite(data, 1, size, file) == size);
    std::fclose(file);

    const auto foods = std::make_unique<orbalix::FoodTable>();
    const orbalix::FoodFileOutcome outcome = orbalix::read_food_file(work_file, *foods).outcome;
    const auto whole_size = static_cast<std::size_t>(orbalix::FOOD_FILE_SIZE);
    check((outcome == orbalix::FoodFileOutcome::LOADED) == (size >= whole_size));
    if (size < whole_size) check(outcome == orbalix::FoodFileOutcome::READ_FAILED);

    const std::size_t whole_records =
        std::min(size, whole_size) / static_cast<std::size_t>(orbalix::FOOD_RECORD_SIZE);
    const orbalix::FoodRecord empty{};
    check((*foods)[0].bytes == empty.bytes);
    for (std::size_t n = 1; n <= static_cast<std::size_t>(orbalix::FOOD_COUNT); ++n) {
        const orbalix::FoodRecord& food = (*foods)[n];
        if (n <= whole_records) {
            const std::uint8_t* record = data + (n - 1) * food.bytes.size();
            check(std::memcmp(food.bytes.data(), record, food.bytes.size()) == 0);
        }
        const std::string_view name = food.name();
        check(name.size() <= static_cast<std::size_t>(orbalix::FOOD_NAME_SIZE));
        check(name.data() == reinterpret_cast<const char*>(food.bytes.data()));
        for (int k = 1; k <= orbalix::NUTRIENT_COUNT; ++k) static_cast<void>(food.value(k));
    }
    return 0;
}
