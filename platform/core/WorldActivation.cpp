// Waking and activation: Awake, OnEnable and OnDisable as objects are
// made, switched on and off or moved under another parent.
#include "platform/core/World.h"

#include <functional>

namespace zapper {

void World::WakeComponent(Component& c) {
    if (!c.awoken_) {
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.enableCalled_ && c.gameObject_->activeInHierarchy_ && !c.destroyMarked_) {
        c.enableCalled_ = true;
        c.OnEnable();
        if (!c.started_ && !c.startPending_) {
            c.startPending_ = true;
            pendingStarts_.push_back(&c);
        }
    }
}

void World::Wake(GameObject& object) {
    // Index loop: Awake may add components to its own object.
    for (size_t i = 0; i < object.components_.size(); ++i) {
        if (!object.activeInHierarchy_) return;
        WakeComponent(*object.components_[i]);
    }
}

void World::ReleaseWake(const std::vector<GameObject*>& built) {
    for (GameObject* o : built) o->asleep_ = false;
    // Awake may destroy, or instantiate (and so wake) in turn: the handles
    // for this call start where those of the caller's end.
    const size_t from = wakeScratch_.size();
    for (GameObject* o : built) wakeScratch_.emplace_back(o);
    for (size_t i = from; i < from + built.size(); ++i)
        if (GameObject* o = wakeScratch_[i].Get(); o && o->activeInHierarchy_) Wake(*o);
    wakeScratch_.resize(from);
}

void World::RecomputeActive(GameObject& object, bool parentActive) {
    object.activeInHierarchy_ = parentActive && object.activeSelf_;
    for (Transform* c : object.transform().children_)
        RecomputeActive(c->gameObject(), object.activeInHierarchy_);
}

void World::SetActive(GameObject& object, bool active) {
    if (object.activeSelf_ == active) return;
    bool parentActive = !object.transform().parent() ||
                        object.transform().parent()->gameObject().activeInHierarchy_;
    object.activeSelf_ = active;
    if (!parentActive) return;  // nothing changes below an inactive parent
    if (active)
        Activate(object);
    else
        Deactivate(object);
}

void World::Activate(GameObject& object) {
    // Collect first: OnEnable handlers may reparent or deactivate (or
    // activate something else, which collects after this call's own).
    std::vector<Ref<GameObject>>& turnedOn = activationScratch_;
    const size_t from = turnedOn.size();
    auto walk = [&](auto& self, GameObject& o, bool parentActive) -> void {
        bool was = o.activeInHierarchy_;
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        if (o.activeInHierarchy_ && !was) turnedOn.emplace_back(&o);
        for (Transform* c : o.transform().children_)
            self(self, c->gameObject(), o.activeInHierarchy_);
    };
    walk(walk, object, true);
    const size_t to = turnedOn.size();
    for (size_t i = from; i < to; ++i)
        if (GameObject* o = turnedOn[i].Get(); o && o->activeInHierarchy_ && !o->asleep_) Wake(*o);
    turnedOn.resize(from);
}

void World::Deactivate(GameObject& object) {
    std::vector<GameObject*>& turnedOff = deactivationScratch_;
    const size_t from = turnedOff.size();
    auto walk = [&](auto& self, GameObject& o) -> void {
        if (o.activeInHierarchy_) turnedOff.push_back(&o);
        o.activeInHierarchy_ = false;
        for (Transform* c : o.transform().children_) self(self, c->gameObject());
    };
    walk(walk, object);
    const size_t to = turnedOff.size();
    for (size_t i = from; i < to; ++i) {
        GameObject* o = turnedOff[i];
        for (auto& c : o->components_) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            routines_.StopAll(*c);
        }
    }
    turnedOff.resize(from);
}

void World::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    if (!c.gameObject_->activeInHierarchy_ || c.gameObject_->asleep_) return;
    if (enabled) {
        WakeComponent(c);
    } else if (c.enableCalled_) {
        c.enableCalled_ = false;
        c.OnDisable();
    }
}

void World::OnParentChanged(GameObject& object) {
    Transform* parent = object.transform().parent();
    bool parentActive = !parent || parent->gameObject().activeInHierarchy_;
    bool shouldBe = parentActive && object.activeSelf_;
    if (shouldBe == object.activeInHierarchy_) return;
    if (shouldBe) {
        Activate(object);
    } else {
        // Deactivate from the object's point of view, then settle the flags.
        bool self = object.activeSelf_;
        Deactivate(object);
        object.activeSelf_ = self;
        RecomputeActive(object, false);
    }
}

}  // namespace zapper
