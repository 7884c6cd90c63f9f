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
    // Unbuffered, so that each record is one read and nothing past the last one is fetched.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    for (int n = 1; n <= FOOD_COUNT; ++n) {
        auto& record = foods[static_cast<std::size_t>(n)].bytes;
        if (std::fread(record.data(), 1, record.size(), file.get()) != record.size())
            return FoodFileOutcome::READ_FAILED;
    }
    return FoodFileOutcome::LOADED;
}

}  // namespace orbalix
