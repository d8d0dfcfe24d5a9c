#pragma once
// Generational handles. Every reference that may outlive the current call is
// a Ref<T>: a slot index and the generation the slot had when the object was
// made. Once the object is removed the slot's generation moves on and every
// handle to it resolves to null; that is what "the object no longer exists"
// means throughout the game.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <type_traits>

namespace zapper {

class Object;

struct ObjectId {
    uint32_t index = 0;  // 0 is the null id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

// Resolves through the current world; null for a stale or null id.
Object* ResolveObject(ObjectId id);

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object);
    Ref(T& object) : Ref(&object) {}
    template <class U>
    requires std::is_base_of_v<T, U> Ref(const Ref<U>& other) : id_(other.Id()) {}

    // Builds a handle from a raw id; the caller vouches that it names a T.
    static Ref FromId(ObjectId id) {
        Ref r;
        r.id_ = id;
        return r;
    }

    // The object, or null once it is gone. Valid for the current call only.
    T* Get() const { return static_cast<T*>(ResolveObject(id_)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferenced a handle to an object that no longer exists");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }

    ObjectId Id() const { return id_; }
    void Reset() { id_ = {}; }
    // Same slot and generation: two handles to the same object, alive or not.
    bool operator==(const Ref& o) const { return id_ == o.id_; }

  private:
    ObjectId id_;
};

}  // namespace zapper

template <class T>
struct std::hash<zapper::Ref<T>> {
    size_t operator()(const zapper::Ref<T>& r) const {
        return (size_t(r.Id().index) << 32) ^ r.Id().generation;
    }
};
