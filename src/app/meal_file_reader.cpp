/*
 * Reads a whole meal file into memory, has read_meal_text check its form, and turns a failure at
 * any step into one finished line for standard error. Both faults of the file itself and faults at
 * a line of its text get their wording from meal_file_fault_message.
 */
#include "app/meal_file_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "app/table_choice.h"

namespace orbalix {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

MealFileLoad refused(std::string_view path, std::string cause) {
    return {false, {}, meal_file_fault_message(path, {0, std::move(cause)})};
}

}  // namespace

MealFileLoad read_meal_file(std::string_view path) {
    const std::string name{path};
    std::error_code error;
    const auto status = std::filesystem::status(name, error);
    if (error) return refused(path, error.message());
    // This comes before fopen because opening a FIFO for reading would wait until something opened
    // it for writing.
    if (!std::filesystem::is_regular_file(status)) return refused(path, "not a regular file");

    const std::unique_ptr<std::FILE, FileCloser> file{std::fopen(name.c_str(), "rb")};
    if (!file) return refused(path, std::strerror(errno));
    // One byte more than a meal file may hold, so that a larger one is seen to be larger.
    std::string bytes(MEAL_FILE_MAX_BYTES + 1, '\0');
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get()) != 0) return refused(path, std::strerror(errno));

    MealFileReading reading = read_meal_text(bytes);
    if (!reading.ok) return {false, {}, meal_file_fault_message(path, reading.fault)};
    return {true, std::move(reading.text), {}};
}

std::string meal_file_fault_message(std::string_view path, const MealFileFault& fault) {
    std::string message = "orbalix: " + shown_name(path);
    if (fault.line > 0) message += ':' + std::to_string(fault.line);
    return message + ": " + shown_name(fault.cause) + '\n';
}

}  // namespace orbalix
