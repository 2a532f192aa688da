#pragma once
// Counts every heap allocation of the program by replacing the global operator new and
// delete. The replacements are ordinary definitions, so include this in exactly one
// source file of a benchmark program (each bench/<name>.cpp is a program of its own).
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchalloc {
inline std::atomic<long long> count{0};
// Heap allocations made so far by the whole program.
inline long long Count() { return count.load(std::memory_order_relaxed); }
} // namespace benchalloc

// Replacing the global pair: GCC sees free() meet a new-expression once these inline.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    benchalloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
