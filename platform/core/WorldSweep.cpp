// Destruction: Destroy only marks; the sweep at the end of the frame
// runs the handlers, frees the slots and compacts the step lists.
#include "platform/core/World.h"

#include <algorithm>
#include <functional>

namespace zapper {

// The caller passes the object's own flag by reference, so one body serves game objects and
// components. A positive delay returns before the flag is read or set, so an object waiting in
// timedDestroys_ can still be queued at once by another call.
void World::MarkForDestroy(ObjectId id, bool& marked, float delay) {
    if (delay > 0) {
        timedDestroys_.push_back({id, clock.time + delay});
        return;
    }
    if (marked) return;
    marked = true;
    destroyQueue_.push_back(id);
}

void World::Destroy(GameObject& object, float delay) {
    MarkForDestroy(object.Id(), object.destroyMarked_, delay);
}

void World::Destroy(Component& c, float delay) {
    MarkForDestroy(c.Id(), c.destroyMarked_, delay);
}

void World::Sweep() {
    if (!timedDestroys_.empty()) {
        std::vector<TimedDestroy>& due = dueScratch_;
        due.clear();
        std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
            // Due once clock.time reaches the stored time, with 1e-9 of slack for rounding: an
            // entry due at 2.0 goes when the clock reads 1.9999999995.
            if (t.due > clock.time + 1e-9) return false;
            due.push_back(t);
            return true;
        });
        for (auto& t : due) {
            // dynamic_cast on null yields null, so an id that resolves to nothing falls through
            // both branches.
            Object* o = Resolve(t.id);
            if (auto* go = dynamic_cast<GameObject*>(o))
                Destroy(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                Destroy(*c);
        }
    }
    // OnDestroy handlers may destroy more; they go in the same sweep.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        // Read by index on each pass: a handler that calls Destroy appends to destroyQueue_ and
        // may reallocate it, which would break an iterator held across the calls below.
        Object* o = Resolve(destroyQueue_[i]);
        if (auto* go = dynamic_cast<GameObject*>(o))
            RemoveTree(*go, true);
        else if (auto* c = dynamic_cast<Component*>(o))
            RemoveComponent(*c, true);
    }
    destroyQueue_.clear();
    CompactStepLists();
}

void World::CompactStepLists() {
    if (!stepListsDirty_) return;
    std::erase(updateList_, nullptr);
    std::erase(fixedList_, nullptr);
    std::erase(lateList_, nullptr);
    stepListsDirty_ = false;
}

void World::RemoveComponent(Component& c, bool callbacks) {
    if (callbacks) {
        if (c.enableCalled_) {
            // Cleared before the handler runs, so a nested removal of the same component does not
            // call OnDisable twice.
            c.enableCalled_ = false;
            c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
    }
    Unregister(c);
    // Searched only after the handlers, which may have changed the list. Erasing the entry can
    // free the component, so c must not be used afterwards.
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::RemoveTree(GameObject& root, bool callbacks) {
    // Handlers may destroy (and so remove) in turn: each call uses the end
    // of the scratch lists past its caller's part.
    std::vector<GameObject*>& tree = treeScratch_;
    const size_t treeFrom = tree.size();
    auto collect = [&](auto& self, GameObject& o) -> void {
        tree.push_back(&o);
        for (Transform* c : o.transform().children_) self(self, c->gameObject());
    };
    collect(collect, root);
    if (callbacks) {
        // Refs rather than raw pointers: a handler may remove components that are still to be
        // visited, and those then read as null. All OnDisable calls finish before the first
        // OnDestroy.
        std::vector<Ref<Component>>& comps = componentScratch_;
        const size_t compsFrom = comps.size();
        for (size_t i = treeFrom; i < tree.size(); ++i)
            for (auto& c : tree[i]->components_) comps.emplace_back(c.get());
        const size_t compsTo = comps.size();
        for (size_t i = compsFrom; i < compsTo; ++i)
            if (Component* c = comps[i].Get(); c && c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        for (size_t i = compsFrom; i < compsTo; ++i)
            if (Component* c = comps[i].Get(); c && c->awoken_) c->OnDestroy();
        comps.resize(compsFrom);
    }
    // Handlers may have reparented objects; take the tree as it is now.
    tree.resize(treeFrom);
    // Detached first, so no parent outside the tree keeps a child pointer to a root that is about
    // to be freed or parked.
    root.transform().SetParent(nullptr, false);
    if (callbacks && root.pooled_ && Park(root)) return;
    collect(collect, root);
    // Parents are collected before their children, so walking backwards frees children first: A
    // with children B and C, and D under B, is collected A, B, D, C and freed C, D, B, A.
    for (size_t i = tree.size(); i-- > treeFrom;) {
        GameObject* o = tree[i];
        if (o->pooled_) LeavePool(*o);
        while (!o->components_.empty()) RemoveComponent(*o->components_.back(), false);
        Erase(byName_[o->name_], o);
        Erase(byTag_[o->tag_], o);
        o->live_ = false;
        objects_.erase(o->Serial());
        --liveObjects_;
        stepListsDirty_ = true;
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        // Ownership moves out of the slot before Release, so the object is still alive while
        // Release uses it and goes only at the reset.
        auto owned = std::move(slots_[o->Id().index].owned);
        Release(*o);
        owned.reset();
    }
    tree.resize(treeFrom);
}

void World::DiscardUnwoken(const std::vector<GameObject*>& built) {
    // Removing a root frees its children, which `built` also lists: take the
    // roots first.
    std::vector<Ref<GameObject>> roots;
    // Every root is found before the first removal, because the raw pointers in built may dangle
    // after it.
    for (GameObject* o : built)
        if (!o->transform().parent()) roots.emplace_back(o);
    for (auto& r : roots)
        if (GameObject* o = r.Get()) RemoveTree(*o, false);
}

}  // namespace zapper
