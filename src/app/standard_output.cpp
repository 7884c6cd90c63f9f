/*
 * Writes the text, flushes and closes standard output, checking each step because buffered bytes
 * may fail only when flushed. It can serve once per run, since stdout is closed afterwards.
 */
#include "app/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace orbalix {

int write_standard_output(std::string_view text) {
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    int cause = written ? 0 : errno;
    // Only the first cause is kept; later steps still run.
    if (std::fflush(stdout) != 0 && cause == 0) cause = errno;
    if (std::fclose(stdout) != 0 && cause == 0) cause = errno;
    if (!written && cause == 0) cause = EIO;
    if (cause == 0) return 0;
    std::fprintf(stderr, "orbalix: cannot write to standard output: %s\n", std::strerror(cause));
    return 1;
}

}  // namespace orbalix
