#pragma once
// The common base of game objects and components: what a handle points at.
#include "platform/core/Handle.h"

namespace zapper {

class Object {
  public:
    Object() = default;
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id_; }
    // Creation order across the whole run; finds and steps follow it.
    uint64_t Serial() const { return serial_; }

  private:
    friend class World;
    ObjectId id_;
    uint64_t serial_ = 0;
};

template <class T>
Ref<T>::Ref(T* object) : id_(object ? static_cast<const Object*>(object)->Id() : ObjectId{}) {}

}  // namespace zapper
