#pragma once

#include <string_view>

namespace orbalix {

// How a write to the terminal ended.
enum class WriteOutcome { WRITTEN, TIMED_OUT, FAILED };

// A descriptor for writing to the same terminal as fd that never blocks: the terminal opened
// anew without blocking, so the flag does not reach the shell's own descriptor; fd itself
// when it cannot be opened. The caller closes a descriptor that differs from fd.
[[nodiscard]] int open_terminal_output(int fd);

// Writes all bytes, going on after partial writes and interruptions; while the terminal
// takes nothing it waits for it at most timeout_ms in all. FAILED on an error (a terminal
// that hung up answers EIO).
[[nodiscard]] WriteOutcome write_fully(int fd, std::string_view bytes, int timeout_ms);

}  // namespace orbalix
