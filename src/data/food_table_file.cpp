#include "data/food_table_file.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

namespace orbalix {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

FoodFileOutcome read_food_file(const char* path, FoodTable& foods) {
    // Opening a FIFO for reading would block until a writer comes, and a directory opens
    // but cannot be read; only a regular file is a food table.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return FoodFileOutcome::OPEN_FAILED;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return FoodFileOutcome::OPEN_FAILED;
    // Unbuffered, so that nothing past the last record is fetched; slots 1..501 lie end to
    // end, so all records come in one read, and a short file leaves what it held in them.
    static_assert(sizeof(FoodRecord) == FOOD_RECORD_SIZE);
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    if (std::fread(reinterpret_cast<std::uint8_t*>(foods.data() + 1), 1, FOOD_FILE_SIZE,
                   file.get()) != FOOD_FILE_SIZE)
        return FoodFileOutcome::READ_FAILED;
    return FoodFileOutcome::LOADED;
}

}  // namespace orbalix
