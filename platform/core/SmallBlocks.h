#pragma once
// Small blocks handed out again once given back.
//
// What is made and freed again and again in play (a coroutine's frame, a
// tween's state, Bullet's broadphase nodes and contact manifolds, the
// physics records of a body enabled and disabled) would be a malloc and a
// free each time. Taken from here, a block given back is kept on a free
// list of its size class and handed out again, so play past the first
// frames takes nothing from the heap. Blocks above kLargestSmallBlock go to
// malloc as before. Memory kept this way is never returned before the
// process ends; it stays at the most ever held at once. Safe from any
// thread.
#include <cstddef>
#include <new>
#include <vector>

namespace zapper {

inline constexpr std::size_t kLargestSmallBlock = 2048;

// 16-aligned; never null unless the machine is out of memory.
void* TakeSmallBlock(std::size_t bytes);
// Any block TakeSmallBlock gave, or one from malloc (freed as usual).
void GiveBackSmallBlock(void* block);

// A base for what is made with new and deleted again and again: its own
// blocks come from here.
struct SmallBlockObject {
    static void* operator new(std::size_t bytes) {
        void* p = TakeSmallBlock(bytes);
        if (!p) throw std::bad_alloc();
        return p;
    }
    static void operator delete(void* p) { GiveBackSmallBlock(p); }
};

// A standard allocator over the small blocks, for containers and shared
// states that are made and dropped in play.
template <class T>
struct SmallBlockAllocator {
    using value_type = T;
    SmallBlockAllocator() = default;
    template <class U>
    SmallBlockAllocator(const SmallBlockAllocator<U>&) {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= 16, "small blocks are 16-aligned");
        void* p = TakeSmallBlock(n * sizeof(T));
        if (!p) throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, std::size_t) { GiveBackSmallBlock(p); }
    template <class U>
    bool operator==(const SmallBlockAllocator<U>&) const {
        return true;
    }
};

// A list that grows and shrinks in play (an object's routines, the world's
// registries as robots come and go): outgrowing its room takes a small
// block, not a heap block.
template <class T>
using SmallBlockVector = std::vector<T, SmallBlockAllocator<T>>;

}  // namespace zapper
