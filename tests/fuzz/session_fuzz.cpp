// Whole sessions of the program, start-up to shutdown, on a food table and a key stream made
// from the fuzz input. The platform checks the meal list, the analysis page's entry and the
// cursor at every key wait; the sanitizers watch every read and write.
//
// The input: one byte of printer behaviour (bit 0 set: the port cannot be opened; bits 1..7:
// every so many printed bytes take their status from the key stream, 0 never), one byte
// giving a number of patches, each patch three bytes (a 16-bit offset into the 51,102 bytes
// of nutr.dat, wrapped, and the byte to write there), then the keys (see
// session_fuzz_platform.cpp). The patched table is written to nutr.dat and loaded as usual.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/program.h"
#include "data/food_table_file.h"
#include "fuzz_bytes.h"
#include "session/session.h"
#include "session_fuzz_platform.h"
#include "support/food_fixtures.h"

namespace {

// The table every input starts from: sorted names, as the bundled table has them.
const std::string& base_table() {
    static const std::string bytes = orbalix::food_file_bytes(orbalix::make_food_table(
        {"APPLE", "BANANA", "BREAD, WHITE", "BUTTER", "CHEESE, CHEDDAR", "EGG, BOILED",
         "LAMB CHOP", "RICE, COOKED", "TEA"}));
    return bytes;
}

void write_table(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) std::abort();
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) std::abort();
    std::fclose(file);
}

}  // namespace

namespace {

char work_folder[] = "/tmp/orbalix-session-fuzz-XXXXXX";
std::string table_path;

void remove_work_folder() {
    std::remove(table_path.c_str());
    rmdir(work_folder);
}

// The program reads nutr.dat from the current folder: each run moves into the work folder
// and back, so that the fuzzer's own relative paths keep their meaning.
class InWorkFolder {
public:
    InWorkFolder() : back_(open(".", O_RDONLY | O_DIRECTORY)) {
        if (back_ < 0 || chdir(work_folder) != 0) std::abort();
    }
    ~InWorkFolder() {
        if (fchdir(back_) != 0) std::abort();
        close(back_);
    }
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;

private:
    int back_;
};

}  // namespace

// The fuzzer works in a folder of its own, where nutr.dat is written, and removes it at exit.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (mkdtemp(work_folder) == nullptr) std::abort();
    table_path = std::string(work_folder) + "/" + orbalix::FOOD_FILE_NAME;
    std::atexit(remove_work_folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    orbalix::FuzzBytes input(data, size);
    const std::uint8_t printer = input.next_or(0);
    std::string table = base_table();
    for (int patches = input.next_or(0); patches > 0; --patches) {
        const std::size_t offset = input.next_u16() % table.size();
        table[offset] = static_cast<char>(input.next_or(0));
    }
    write_table(table_path, table);
    const InWorkFolder in_work_folder;

    orbalix::SessionFuzzPlatform platform(input, printer >> 1, (printer & 1) == 0);
    const auto session = std::make_unique<orbalix::Session>(platform);
    platform.watch(*session);
    orbalix::run_program(*session);
    return 0;
}
