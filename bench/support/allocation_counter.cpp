/*
 * Takes over the process's malloc family, so that calls to it pass through one shared tally before
 * the C library serves them. Starting clears the tally and stopping hands back a copy. Frees go
 * uncounted, so the figures are running totals, not memory in use.
 */
#include "support/allocation_counter.h"

#include <cerrno>

// The C library's own allocator, under the names it exports for allocators that wrap it.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* pointer);
}

namespace orbalix::bench {
namespace {

bool counting = false;
AllocationCount counted;

// Runs inside malloc itself, so it must not allocate: that would call back into here without end.
void note(std::size_t size) {
    if (!counting) return;
    ++counted.allocations;
    counted.bytes += size;
}

}  // namespace

void start_counting_allocations() {
    counted = {};
    counting = true;
}

AllocationCount stop_counting_allocations() {
    counting = false;
    return counted;
}

}  // namespace orbalix::bench

extern "C" {

void* malloc(std::size_t size) {
    orbalix::bench::note(size);
    return __libc_malloc(size);
}

void* calloc(std::size_t count, std::size_t size) {
    orbalix::bench::note(count * size);
    return __libc_calloc(count, size);
}

void* realloc(void* pointer, std::size_t size) {
    // The whole new size counts, not the growth: going from 100 to 150 bytes adds 150.
    orbalix::bench::note(size);
    return __libc_realloc(pointer, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    orbalix::bench::note(size);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, std::size_t alignment, std::size_t size) {
    orbalix::bench::note(size);
    void* pointer = __libc_memalign(alignment, size);
    // Failure is reported by the return value, and *result stays as it was.
    if (pointer == nullptr) return ENOMEM;
    *result = pointer;
    return 0;
}

void free(void* pointer) {
    __libc_free(pointer);
}
}
