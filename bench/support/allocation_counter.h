#pragma once

#include <cstddef>

namespace orbalix::bench {

// Heap allocations counted while counting is on: every malloc, calloc, realloc and aligned
// allocation, and so every operator new. The counter replaces the C library's allocator
// entry points (forwarding to the C library's own), so only one benchmark links it.
struct AllocationCount {
    std::size_t allocations = 0;
    std::size_t bytes = 0;
};

// Starts counting from zero in this thread's process.
void start_counting_allocations();
// Stops counting and returns what was counted since the start.
[[nodiscard]] AllocationCount stop_counting_allocations();

}  // namespace orbalix::bench
