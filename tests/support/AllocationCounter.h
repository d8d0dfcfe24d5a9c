// Heap blocks this program has made and freed, by every thread and through
// every allocator: malloc, calloc, realloc, the aligned ones and operator
// new alike, so C libraries' blocks (Bullet's, SQLite's, the C library's
// own) count as the game's do. AllocationCounter.cpp counts them by
// defining malloc and its family over the C library's, or, under the
// address sanitizer, which owns malloc, through the sanitizer's allocation
// hooks. Only the programs that measure allocations link it (the target
// zapper_allocation_counter); the others keep the plain allocator.
#pragma once

#include <cstdint>

namespace zapper::testing {

// False where only operator new is counted (the browser build, whose C
// library's malloc is not replaced here).
#if defined(__EMSCRIPTEN__)
inline constexpr bool kCountsMalloc = false;
#else
inline constexpr bool kCountsMalloc = true;
#endif

// Blocks made so far; a realloc counts as one made (and one freed when it
// was given a block).
uint64_t AllocationsMade();
// Of the blocks made, those the calling thread asked for: a frame's own,
// without what the writer and watcher threads do beside it meanwhile.
uint64_t AllocationsMadeOnThisThread();
// Blocks freed so far.
uint64_t AllocationsFreed();
// Of the blocks made, those asked for through operator new: what a counter
// of operator new alone would see, for the benchmarks to show beside the
// whole count. 0 under the address sanitizer, which does not tell.
uint64_t AllocationsByOperatorNew();

}  // namespace zapper::testing
