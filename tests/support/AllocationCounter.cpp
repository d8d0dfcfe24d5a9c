#include "tests/support/AllocationCounter.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZAPPER_COUNT_BY_SANITIZER_HOOKS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAPPER_COUNT_BY_SANITIZER_HOOKS 1
#endif
#endif

#if defined(ZAPPER_COUNT_BY_SANITIZER_HOOKS)
#if __has_include(<sanitizer/allocator_interface.h>)
#include <sanitizer/allocator_interface.h>
#else
// gcc ships the sanitizer runtimes without their headers; this is the
// runtime's C entry point, as clang's header declares it.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             size_t),
                                                         void (*free_hook)(const volatile void*));
#endif
#endif

namespace {

std::atomic<uint64_t> g_made{0};
std::atomic<uint64_t> g_freed{0};
// Initial-exec: reading it must never itself allocate (a dynamic TLS block
// would, from inside malloc).
thread_local uint64_t t_made __attribute__((tls_model("initial-exec"))) = 0;

void Made() {
    g_made.fetch_add(1, std::memory_order_relaxed);
    ++t_made;
}
void Freed() {
    g_freed.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

namespace zapper::testing {

uint64_t AllocationsMade() {
    return g_made.load(std::memory_order_relaxed);
}

uint64_t AllocationsMadeOnThisThread() {
    return t_made;
}

uint64_t AllocationsFreed() {
    return g_freed.load(std::memory_order_relaxed);
}

}  // namespace zapper::testing

#if defined(__EMSCRIPTEN__)
// The page links this counter too, so that the browser test can read what a
// frame allocates there: one add per block, and a number JavaScript reads.
extern "C" EMSCRIPTEN_KEEPALIVE double zapper_heap_blocks_made() {
    return double(zapper::testing::AllocationsMade());
}
#endif

#if defined(ZAPPER_COUNT_BY_SANITIZER_HOOKS)

// The address sanitizer owns malloc and operator new alike; a second malloc
// would fight its allocator. It calls these hooks for every block it hands
// out or takes back, whichever function asked.
namespace {
void OnMalloc(const volatile void*, size_t) {
    Made();
}
void OnFree(const volatile void* p) {
    if (p) Freed();
}
[[maybe_unused]] const int g_hooks = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace

uint64_t zapper::testing::AllocationsByOperatorNew() {
    return 0;  // the sanitizer's hooks do not say which function asked
}

#elif defined(__GLIBC__) || defined(__EMSCRIPTEN__)

// The C library's allocator under its own names, which stay bound to it
// whoever else defines malloc. Defining malloc and its family here puts this
// program's first in every lookup: the C++ library's operator new, Bullet's
// allocator, SQLite, the C library's own strdup and getifaddrs all come
// through them. In the browser build the C library's malloc is a weak name
// over emmalloc (the page) or dlmalloc (the suites under node), so these win
// there too, and the page's JavaScript, which asks through the exported
// malloc, is counted alike.
#if defined(__EMSCRIPTEN__)
// Both of emscripten's allocators keep these names for a program that
// replaces malloc (emmalloc's __libc_ names are its own strong ones, which a
// definition here would clash with); calloc is made here from malloc.
extern "C" {
void* emscripten_builtin_malloc(size_t);
void* emscripten_builtin_memalign(size_t, size_t);
void emscripten_builtin_free(void*);
void* __libc_realloc(void*, size_t);
}
namespace {
void* SystemMalloc(size_t n) {
    return emscripten_builtin_malloc(n);
}
void* SystemCalloc(size_t count, size_t n) {
    size_t total = 0;
    if (__builtin_mul_overflow(count, n, &total)) return nullptr;
    void* p = emscripten_builtin_malloc(total);
    if (p) __builtin_memset(p, 0, total);
    return p;
}
void* SystemRealloc(void* p, size_t n) {
    return __libc_realloc(p, n);
}
void* SystemMemalign(size_t align, size_t n) {
    return emscripten_builtin_memalign(align, n);
}
void SystemFree(void* p) {
    emscripten_builtin_free(p);
}
}  // namespace
#else
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}
namespace {
void* SystemMalloc(size_t n) {
    return __libc_malloc(n);
}
void* SystemCalloc(size_t count, size_t n) {
    return __libc_calloc(count, n);
}
void* SystemRealloc(void* p, size_t n) {
    return __libc_realloc(p, n);
}
void* SystemMemalign(size_t align, size_t n) {
    return __libc_memalign(align, n);
}
void SystemFree(void* p) {
    __libc_free(p);
}
}  // namespace
#endif

extern "C" {

void* malloc(size_t n) {
    Made();
    return SystemMalloc(n);
}
void* calloc(size_t count, size_t n) {
    Made();
    return SystemCalloc(count, n);
}
// A realloc that moves the block frees the old one and makes a new one; one
// that grows it in place is counted alike: the caller cannot tell them apart.
void* realloc(void* p, size_t n) {
    if (p && n == 0) {
        Freed();
        return SystemRealloc(p, 0);
    }
    Made();
    if (p) Freed();
    return SystemRealloc(p, n);
}
void* reallocarray(void* p, size_t count, size_t n) {
    size_t total = 0;
    if (__builtin_mul_overflow(count, n, &total)) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, total);
}
void free(void* p) {
    if (!p) return;
    Freed();
    SystemFree(p);
}
void* memalign(size_t align, size_t n) {
    Made();
    return SystemMemalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) {
    return memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(size_t n) {
    return memalign(size_t(sysconf(_SC_PAGESIZE)), n);
}
void* pvalloc(size_t n) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    return memalign(page, (n + page - 1) / page * page);
}
}

// operator new is the C++ library's, which takes its blocks with malloc
// above; these only count how many of the blocks came through it.
namespace {
std::atomic<uint64_t> g_byNew{0};
void* New(size_t n) {
    g_byNew.fetch_add(1, std::memory_order_relaxed);
    if (void* p = malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(size_t n, std::align_val_t a) {
    g_byNew.fetch_add(1, std::memory_order_relaxed);
    if (void* p = memalign(size_t(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}
void Release(void* p) {
    free(p);
}
}  // namespace

uint64_t zapper::testing::AllocationsByOperatorNew() {
    return g_byNew.load(std::memory_order_relaxed);
}

#else

// Elsewhere (another C library) only operator new is replaced: blocks C code
// takes with malloc go uncounted there.
uint64_t zapper::testing::AllocationsByOperatorNew() {
    return g_made.load(std::memory_order_relaxed);
}

namespace {
void* New(size_t n) {
    Made();
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* NewAligned(size_t n, std::align_val_t a) {
    Made();
    const size_t align = size_t(a);
    // aligned_alloc wants the size a whole number of alignments.
    if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
    throw std::bad_alloc();
}
void Release(void* p) {
    if (!p) return;
    Freed();
    std::free(p);
}
}  // namespace

#endif

#if !defined(ZAPPER_COUNT_BY_SANITIZER_HOOKS)
// Every form of operator new and delete, over the branch's own New,
// NewAligned and Release.
void* operator new(size_t n) {
    return New(n);
}
void* operator new[](size_t n) {
    return New(n);
}
void* operator new(size_t n, std::align_val_t a) {
    return NewAligned(n, a);
}
void* operator new[](size_t n, std::align_val_t a) {
    return NewAligned(n, a);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    Release(p);
}
void operator delete(void* p, size_t, std::align_val_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t, std::align_val_t) noexcept {
    Release(p);
}
#endif
