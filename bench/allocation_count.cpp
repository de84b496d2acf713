#include "allocation_count.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<std::size_t> allocations{0};
}  // namespace

// Counting replacements of the global allocation functions; the array and nothrow
// forms end up here too. Not inlined, so that the compiler does not pair a call of
// free() with a new-expression and warn.
[[gnu::noinline]] void* operator new(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace varn::bench {
std::size_t allocations_so_far() { return allocations.load(std::memory_order_relaxed); }
}  // namespace varn::bench
