#include "platform/core/SmallBlocks.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace zapper {
namespace {

constexpr std::size_t kGranule = 16;  // sizes are rounded up to this; blocks stay 16-aligned
constexpr std::size_t kClasses = kLargestSmallBlock / kGranule;
constexpr std::size_t kChunkBytes = 256 * 1024;
constexpr std::size_t kMaxChunks = 4096;  // a gigabyte of small blocks: never reached

// Each block starts with a header naming its size class, so a block given
// back goes to its own list.
struct alignas(kGranule) Header {
    std::size_t sizeClass;
};

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    // Chunks in the order they were taken; a block is ours when it lies in
    // one of them. Plain arrays: the pool must not allocate to keep count.
    char* chunkStart[kMaxChunks] = {};
    std::size_t chunks = 0;
    char* cursor = nullptr;
    char* end = nullptr;

    bool Owns(const void* p) const {
        const char* c = static_cast<const char*>(p);
        for (std::size_t i = chunks; i-- > 0;)
            if (c >= chunkStart[i] && c < chunkStart[i] + kChunkBytes) return true;
        return false;
    }
};

// Made once and never destroyed: blocks may be given back while the
// process's static objects are being torn down.
Pool& ThePool() {
    static Pool* pool = new Pool;
    return *pool;
}

}  // namespace

void* TakeSmallBlock(std::size_t size) {
    if (size == 0) size = 1;
    if (size > kLargestSmallBlock) return std::malloc(size);
    const std::size_t sizeClass = (size + kGranule - 1) / kGranule - 1;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (FreeBlock* block = pool.free[sizeClass]) {
        pool.free[sizeClass] = block->next;
        return block;
    }
    const std::size_t bytes = sizeof(Header) + (sizeClass + 1) * kGranule;
    if (pool.cursor == nullptr || std::size_t(pool.end - pool.cursor) < bytes) {
        if (pool.chunks == kMaxChunks) return std::malloc(size);
        char* chunk = static_cast<char*>(std::aligned_alloc(kGranule, kChunkBytes));
        if (!chunk) return nullptr;
        pool.chunkStart[pool.chunks++] = chunk;
        pool.cursor = chunk;
        pool.end = chunk + kChunkBytes;
    }
    auto* header = reinterpret_cast<Header*>(pool.cursor);
    header->sizeClass = sizeClass;
    pool.cursor += bytes;
    return header + 1;
}

void GiveBackSmallBlock(void* p) {
    if (!p) return;
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (!pool.Owns(p)) {
        std::free(p);
        return;
    }
    const std::size_t sizeClass = (static_cast<Header*>(p) - 1)->sizeClass;
    auto* block = static_cast<FreeBlock*>(p);
    block->next = pool.free[sizeClass];
    pool.free[sizeClass] = block;
}

}  // namespace zapper
