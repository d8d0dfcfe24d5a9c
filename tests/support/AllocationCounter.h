// Heap blocks this program has made and freed. The global operator new and
// delete are replaced, in AllocationCounter.cpp, by ones that count and hand
// out malloc's memory. Only the programs that measure allocations link it
// (the target zapper_allocation_counter): a program may replace operator new
// in one file only, and the others keep the standard one and the sanitizers'
// checks on it.
#pragma once

#include <cstdint>

namespace zapper::testing {

// Blocks made so far through every form of operator new and, while
// CountBulletAllocations is on, through Bullet's allocator.
uint64_t AllocationsMade();
// Blocks freed so far the same ways.
uint64_t AllocationsFreed();

// Routes Bullet's allocator through the counter, or back to Bullet's own.
// Both hand out plain malloc blocks, so a block made before the switch is
// freed alike after it.
void CountBulletAllocations(bool on);

}  // namespace zapper::testing
