#pragma once

#include <sys/types.h>

#include <cstddef>

namespace orbalix {

// write(2) that never ends the program by a signal, whatever their dispositions are: a
// reader that has gone (SIGPIPE) or a file over its size limit (SIGXFSZ) makes the write
// fail with EPIPE or EFBIG, and the signal this write raised is taken away again. A signal
// of that kind that was already waiting stays waiting.
[[nodiscard]] ssize_t write_without_signals(int fd, const void* bytes, std::size_t count);

}  // namespace orbalix
