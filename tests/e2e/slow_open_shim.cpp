// Preloaded into the program by an end-to-end test: opening a file named nutr.dat waits
// ORBALIX_SLOW_OPEN_MS milliseconds first, as a table on a slow disk or share would.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

using OpenFunction = std::FILE* (*)(const char*, const char*);

void wait_if_food_table(const char* path) {
    const char* slash = std::strrchr(path, '/');
    const char* delay = std::getenv("ORBALIX_SLOW_OPEN_MS");
    if (delay == nullptr || std::strcmp(slash != nullptr ? slash + 1 : path, "nutr.dat") != 0) return;
    const long ms = std::atol(delay);
    timespec wait{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&wait, &wait) != 0) {
    }
}

std::FILE* open_after_wait(const char* name, const char* path, const char* mode) {
    wait_if_food_table(path);
    const auto real = reinterpret_cast<OpenFunction>(dlsym(RTLD_NEXT, name));
    return real(path, mode);
}

}  // namespace

extern "C" std::FILE* fopen(const char* path, const char* mode) {
    return open_after_wait("fopen", path, mode);
}

extern "C" std::FILE* fopen64(const char* path, const char* mode) {
    return open_after_wait("fopen64", path, mode);
}
