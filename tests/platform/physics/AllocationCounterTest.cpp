// The allocation counter behind every "allocates nothing" test and figure:
// it must see C code's blocks as well as C++'s, or a frame that mallocs
// (the C library's network calls, SQLite, Bullet) passes for one that
// allocates nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "tests/support/AllocationCounter.h"

namespace zapper::testing {
namespace {

// Called through volatile pointers: the compiler may drop a malloc whose
// block is freed unused, and then there would be nothing to count.
void* (*volatile g_malloc)(size_t) = std::malloc;
void* (*volatile g_calloc)(size_t, size_t) = std::calloc;
void* (*volatile g_realloc)(void*, size_t) = std::realloc;
void* (*volatile g_alignedAlloc)(size_t, size_t) = std::aligned_alloc;
int (*volatile g_posixMemalign)(void**, size_t, size_t) = posix_memalign;
char* (*volatile g_strdup)(const char*) = strdup;
void (*volatile g_free)(void*) = std::free;

TEST(AllocationCounter, SeesEveryWayOfTakingABlockAndGivingItBack) {
    if (!kCountsMalloc) GTEST_SKIP() << "this build counts operator new only";
    struct Way {
        const char* name;
        std::function<void*()> take;
    };
    const Way ways[] = {
        {"malloc", [] { return g_malloc(24); }},
        {"calloc", [] { return g_calloc(3, 8); }},
        {"realloc of nothing", [] { return g_realloc(nullptr, 24); }},
        {"aligned_alloc", [] { return g_alignedAlloc(64, 128); }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             return g_posixMemalign(&p, 64, 24) == 0 ? p : nullptr;
         }},
        {"strdup (the C library's own malloc)", [] { return static_cast<void*>(g_strdup("x")); }},
    };
    for (const Way& way : ways) {
        const uint64_t made = AllocationsMade(), freed = AllocationsFreed();
        void* p = way.take();
        ASSERT_NE(p, nullptr) << way.name;
        EXPECT_EQ(AllocationsMade() - made, 1u) << way.name;
        g_free(p);
        EXPECT_EQ(AllocationsFreed() - freed, 1u) << way.name;
    }
}

TEST(AllocationCounter, CountsOperatorNewAndAReallocThatMovesAsANewBlock) {
    uint64_t made = AllocationsMade(), freed = AllocationsFreed();
    {
        auto text = std::make_unique<std::string>(100, 'x');  // the object and its buffer
        EXPECT_EQ(AllocationsMade() - made, 2u);
    }
    EXPECT_EQ(AllocationsFreed() - freed, 2u);
    if (!kCountsMalloc) return;

    void* p = g_malloc(16);
    made = AllocationsMade();
    freed = AllocationsFreed();
    p = g_realloc(p, 1 << 20);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(AllocationsMade() - made, 1u);
    EXPECT_EQ(AllocationsFreed() - freed, 1u);
    g_free(p);
    // free of nothing gives nothing back.
    freed = AllocationsFreed();
    g_free(nullptr);
    EXPECT_EQ(AllocationsFreed(), freed);
}

}  // namespace
}  // namespace zapper::testing
