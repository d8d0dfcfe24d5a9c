#pragma once
// The instances of one template that the world keeps for reuse. An instance
// destroyed whole, with the objects and components it was made with, is
// parked here instead of freed: its handles are already gone (its slots have
// new generations) and nothing in the world points at it. Instantiating the
// template takes a parked one, copies the template's first build (made once,
// never woken) over it and registers it as new objects: new handles, new
// creation order, Awake, OnEnable and Start as for a fresh copy.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"

namespace zapper {

class GameObject;
class Component;

// An object or a component of an instance, in the order they were made.
struct PooledPart {
    GameObject* object = nullptr;    // set for an object
    Component* component = nullptr;  // set for a component
    uint64_t serial = 0;             // its creation number now, to tell it from a newcomer
    int parent = -1;                 // object: its parent's part, -1 for the root
    std::vector<int> children;       // object: its children's parts, in order
    std::vector<int> components;     // object: its components' parts, in order
};

struct PooledInstance {
    std::vector<PooledPart> parts;
    // While parked: the objects (the world's slots own them while live) and
    // the nodes of the world's creation-order map, kept for their memory.
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<std::map<uint64_t, GameObject*>::node_type> nodes;
    // The template's first build only: the ids its parts had, which the
    // handles in its fields still hold.
    std::vector<ObjectId> madeAs;
};

struct TemplatePool {
    bool poolable = true;         // every component class can be copied
    uint64_t contentVersion = 0;  // the content the first build was made from
    std::unique_ptr<PooledInstance> pristine;
    std::vector<std::unique_ptr<PooledInstance>> instances;  // live and parked
    std::vector<PooledInstance*> parked;
};

}  // namespace zapper
