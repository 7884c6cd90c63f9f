#include "data/food_table_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

namespace orbalix {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

FoodFileResult failed(FoodFileOutcome outcome, int error) {
    FoodFileResult result;
    result.outcome = outcome;
    result.error = error;
    return result;
}

}  // namespace

FoodFileResult read_food_file(const char* path, FoodTable& foods) {
    // Opening a FIFO for reading would block until a writer comes, and a directory opens
    // but cannot be read; only a regular file is a food table.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return failed(FoodFileOutcome::OPEN_FAILED, ENOENT);
    if (ec) return failed(FoodFileOutcome::OPEN_FAILED, ec.value());
    if (status.type() != std::filesystem::file_type::regular) {
        FoodFileResult result = failed(FoodFileOutcome::OPEN_FAILED, 0);
        result.not_a_file = true;
        return result;
    }
    errno = 0;
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path, "rb"));
    if (!file) return failed(FoodFileOutcome::OPEN_FAILED, errno);
    // Unbuffered, so that nothing past the last record is fetched; slots 1..501 lie end to
    // end, so all records come in one read, and a short file leaves what it held in them.
    static_assert(sizeof(FoodRecord) == FOOD_RECORD_SIZE);
    std::setvbuf(file.get(), nullptr, _IONBF, 0);
    errno = 0;
    const std::size_t read = std::fread(reinterpret_cast<std::uint8_t*>(foods.data() + 1), 1,
                                        FOOD_FILE_SIZE, file.get());
    if (read == FOOD_FILE_SIZE) return {};
    FoodFileResult result =
        failed(FoodFileOutcome::READ_FAILED, std::ferror(file.get()) ? errno : 0);
    result.bytes_read = read;
    return result;
}

std::string food_file_failure_cause(std::string_view path, const FoodFileResult& result) {
    if (result.outcome == FoodFileOutcome::LOADED) return {};
    std::string cause{path};
    if (result.not_a_file) return cause + ": not a regular file";
    if (result.error != 0) return cause + ": " + std::strerror(result.error);
    char sizes[96];
    std::snprintf(sizes, sizeof sizes, ": %zu bytes, but a food table holds %zu (%d foods of %zu)",
                  result.bytes_read, static_cast<std::size_t>(FOOD_FILE_SIZE), FOOD_COUNT,
                  static_cast<std::size_t>(FOOD_RECORD_SIZE));
    return cause + sizes;
}

}  // namespace orbalix
