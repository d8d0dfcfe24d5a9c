#pragma once
// Sign-in lists of handles, kept in the order the objects signed in: a module
// that hears about components as they are enabled and disabled keeps one.
#include <cstddef>
#include <vector>

#include "platform/core/Handle.h"

namespace zapper {

// Appends a handle to the item unless the list already holds one.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(item);
    for (const Ref<T>& r : list)
        if (r == ref) return;
    list.push_back(ref);
}

// Removes the item's handle, keeping the order of the rest.
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(item);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == ref) {
            list.erase(list.begin() + long(i));
            return;
        }
}

}  // namespace zapper
