#include "tests/support/AllocationCounter.h"

#include <LinearMath/btAlignedAllocator.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<uint64_t> g_made{0};
std::atomic<uint64_t> g_freed{0};

void* Counted(size_t n) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* CountedAligned(size_t n, std::align_val_t a) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    const size_t align = size_t(a);
    // aligned_alloc wants the size a whole number of alignments.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}

void Free(void* p) {
    if (!p) return;
    g_freed.fetch_add(1, std::memory_order_relaxed);
    std::free(p);
}

void* BulletAlloc(size_t n) {
    g_made.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n);
}

}  // namespace

namespace zapper::testing {

uint64_t AllocationsMade() {
    return g_made.load(std::memory_order_relaxed);
}

uint64_t AllocationsFreed() {
    return g_freed.load(std::memory_order_relaxed);
}

void CountBulletAllocations(bool on) {
    if (on)
        btAlignedAllocSetCustom(BulletAlloc, Free);
    else
        btAlignedAllocSetCustom(nullptr, nullptr);
}

}  // namespace zapper::testing

void* operator new(size_t n) {
    return Counted(n);
}
void* operator new[](size_t n) {
    return Counted(n);
}
void* operator new(size_t n, std::align_val_t a) {
    return CountedAligned(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
    return CountedAligned(n, a);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t) noexcept {
    Free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Free(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    Free(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    Free(p);
}
