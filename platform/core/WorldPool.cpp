// Pooling: template instances that are made and destroyed again and again
// (effects, thrown things, summoned robots) keep their memory. A parked
// instance is outside the world: its handles resolve to null, finds and
// steps do not see it. Taken again, it is given the state of the template's
// first build, new handles and a new place in creation order, and then wakes
// like any new instance, so the game cannot tell it from a fresh copy.
#include <algorithm>

#include "platform/core/SceneLoader.h"
#include "platform/core/World.h"

namespace zapper {

namespace {

// The parts of a fresh build (objects, and their components) in the order
// they were made.
void RecordParts(const std::vector<GameObject*>& built, PooledInstance& into) {
    std::vector<Object*> made;
    for (GameObject* o : built) {
        made.push_back(o);
        for (auto& c : o->components()) made.push_back(c.get());
    }
    std::sort(made.begin(), made.end(),
              [](const Object* a, const Object* b) { return a->Serial() < b->Serial(); });
    auto partOf = [&](const Object* o) {
        return int(std::find(made.begin(), made.end(), o) - made.begin());
    };
    into.parts.resize(made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        PooledPart& part = into.parts[i];
        part.object = dynamic_cast<GameObject*>(made[i]);
        part.component = dynamic_cast<Component*>(made[i]);
        part.serial = made[i]->Serial();
        if (!part.object) continue;
        const Transform& t = part.object->transform();
        part.parent = t.parent() ? partOf(&t.parent()->gameObject()) : -1;
        for (Transform* c : t.children()) part.children.push_back(partOf(&c->gameObject()));
        for (auto& c : part.object->components()) part.components.push_back(partOf(c.get()));
    }
}

// True when the instance still has exactly the objects and components it was
// made with, in the same places: then it can be made new by copying.
bool Whole(GameObject& root, const PooledInstance& inst) {
    size_t objects = 0;
    for (const PooledPart& p : inst.parts)
        if (p.object) ++objects;
    // Walk what is there now and find each piece among the parts; pieces made
    // with the instance but gone since are then missing from the walk.
    size_t seen = 0;
    bool whole = true;
    auto partOf = [&](const GameObject* o) -> const PooledPart* {
        for (const PooledPart& p : inst.parts)
            if (p.object == o && p.serial == o->Serial()) return &p;
        return nullptr;
    };
    auto walk = [&](auto& self, GameObject& o) -> void {
        const PooledPart* part = partOf(&o);
        if (!part || ++seen > objects) {
            whole = false;
            return;
        }
        const auto& comps = o.components();
        if (comps.size() != part->components.size()) whole = false;
        for (size_t i = 0; whole && i < comps.size(); ++i)
            if (const PooledPart& c = inst.parts[size_t(part->components[i])];
                c.component != comps[i].get() || c.serial != comps[i]->Serial())
                whole = false;
        const auto& kids = o.transform().children();
        if (kids.size() != part->children.size()) whole = false;
        for (size_t i = 0; whole && i < kids.size(); ++i) {
            if (inst.parts[size_t(part->children[i])].object != &kids[i]->gameObject())
                whole = false;
            else
                self(self, kids[i]->gameObject());
        }
    };
    walk(walk, root);
    return whole && seen == objects;
}

struct PartIds {
    const PooledInstance* from;
    const PooledInstance* to;
};
ObjectId MapPartId(const void* context, ObjectId id) {
    auto& ids = *static_cast<const PartIds*>(context);
    const auto& madeAs = ids.from->madeAs;
    for (size_t i = 0; i < madeAs.size(); ++i)
        if (madeAs[i] == id) {
            const PooledPart& p = ids.to->parts[i];
            return p.object ? p.object->Id() : p.component->Id();
        }
    return id;  // a handle to something outside the instance stays as it is
}

}  // namespace

void World::ForgetPools() {
    // Parked objects were removed with their callbacks; they go silently.
    pools_.clear();
}

void World::ParkUnwoken(PooledInstance& inst) {
    for (size_t i = inst.parts.size(); i-- > 0;) {
        const PooledPart& p = inst.parts[i];
        if (p.component) {
            Unregister(*p.component);
        } else {
            inst.nodes[i] = objects_.extract(p.object->Serial());
            inst.owned[i] = std::move(slots_[p.object->Id().index].owned);
            Unregister(*p.object);
        }
    }
}

TemplatePool* World::MakePool(std::string_view templateName,
                              const std::vector<GameObject*>& first) {
    TemplatePool pool;
    pool.contentVersion = content_.version();
    for (GameObject* o : first)
        for (auto& c : o->components())
            if (!c->Type().rearm) pool.poolable = false;
    if (pool.poolable) {
        // The template's first build, never woken: what every reuse copies.
        auto pristine = std::make_unique<PooledInstance>();
        RecordParts(first, *pristine);
        for (const PooledPart& p : pristine->parts)
            pristine->madeAs.push_back(p.object ? p.object->Id() : p.component->Id());
        pristine->owned.resize(pristine->parts.size());
        pristine->nodes.resize(pristine->parts.size());
        ParkUnwoken(*pristine);
        pool.pristine = std::move(pristine);
    }
    return &pools_.emplace(std::string(templateName), std::move(pool)).first->second;
}

bool World::AdoptForPool(std::string_view templateName, const std::vector<GameObject*>& built) {
    if (pools_.find(templateName) != pools_.end()) return false;
    TemplatePool& pool = *MakePool(templateName, built);
    if (!pool.poolable) return false;
    // A few copies made now, while the level loads, so that the first ones
    // made in play take nothing from the heap either.
    for (int i = 0; i < kPrewarmedCopies; ++i) {
        std::vector<GameObject*> copy;
        GameObject* root = nullptr;
        try {
            root = BuildTemplateInstance(*this, templateName, copy);
        } catch (const ContentError&) {
            DiscardUnwoken(copy);
            break;
        }
        auto inst = std::make_unique<PooledInstance>();
        RecordParts(copy, *inst);
        inst->owned.resize(inst->parts.size());
        inst->nodes.resize(inst->parts.size());
        root->pooled_ = inst.get();
        root->pool_ = &pool;
        ParkUnwoken(*inst);
        pool.parked.push_back(inst.get());
        pool.instances.push_back(std::move(inst));
    }
    return true;
}

void World::RecordForPool(std::string_view templateName, GameObject& root,
                          const std::vector<GameObject*>& built) {
    auto it = pools_.find(templateName);
    TemplatePool* pool = nullptr;
    if (it != pools_.end()) {
        pool = &it->second;
    } else {
        std::vector<GameObject*> first;
        try {
            BuildTemplateInstance(*this, templateName, first);
            pool = MakePool(templateName, first);
        } catch (const ContentError&) {
            DiscardUnwoken(first);
            return;
        }
    }
    if (!pool->poolable) return;
    auto inst = std::make_unique<PooledInstance>();
    RecordParts(built, *inst);
    if (inst->parts.size() != pool->pristine->parts.size()) return;  // content changed meanwhile
    inst->owned.resize(inst->parts.size());
    inst->nodes.resize(inst->parts.size());
    root.pooled_ = inst.get();
    root.pool_ = pool;
    pool->instances.push_back(std::move(inst));
    pool->parked.reserve(pool->instances.size());
}

void World::LeavePool(GameObject& root) {
    PooledInstance* inst = root.pooled_;
    root.pooled_ = nullptr;
    std::erase_if(root.pool_->instances, [&](auto& p) { return p.get() == inst; });
    root.pool_ = nullptr;
}

void World::Unregister(Component& c) {
    routines_.StopAll(c);
    for (const ComponentType* t = &c.Type(); t; t = t->base) std::erase(byType_[t], &c);
    auto nullOut = [&](std::vector<Component*>& list) {
        for (auto& p : list)
            if (p == &c) p = nullptr;
    };
    uint32_t steps = c.Type().steps;
    if (steps & kStepUpdate) nullOut(updateList_);
    if (steps & kStepFixedUpdate) nullOut(fixedList_);
    if (steps & kStepLateUpdate) nullOut(lateList_);
    stepListsDirty_ = true;
    if (c.startPending_) std::erase(pendingStarts_, &c);
    Release(c);
}

void World::Unregister(GameObject& o) {
    Erase(byName_[o.name_], &o);
    Erase(byTag_[o.tag_], &o);
    if (o.live_) --liveObjects_;
    o.live_ = false;
    stepListsDirty_ = true;
    Release(o);
}

bool World::Park(GameObject& root) {
    PooledInstance* inst = root.pooled_;
    TemplatePool* pool = root.pool_;
    if (!Whole(root, *inst)) {
        // Changed in play (a part destroyed, added or moved away): freed as
        // usual.
        LeavePool(root);
        return false;
    }
    // Last made first, as a removal frees them.
    ParkUnwoken(*inst);
    pool->parked.push_back(inst);
    return true;
}

GameObject* World::TakeFromPool(std::string_view templateName, std::vector<GameObject*>& built) {
    auto it = pools_.find(templateName);
    if (it == pools_.end()) return nullptr;
    if (it->second.contentVersion != content_.version()) {
        // The template may read differently now: start again from a new build.
        for (auto& inst : it->second.instances)
            if (GameObject* root = inst->parts.front().object; root && root->live_) {
                root->pooled_ = nullptr;
                root->pool_ = nullptr;
            }
        pools_.erase(it);
        return nullptr;
    }
    TemplatePool& pool = it->second;
    if (pool.parked.empty()) return nullptr;
    PooledInstance& inst = *pool.parked.back();
    pool.parked.pop_back();
    const PooledInstance& first = *pool.pristine;
    // New handles and a new place in creation order, part by part as a
    // build would make them.
    for (size_t i = 0; i < inst.parts.size(); ++i) {
        const PooledPart& p = inst.parts[i];
        if (p.component) {
            Register(*p.component);
            inst.parts[i].serial = p.component->Serial();
            continue;
        }
        GameObject& o = *p.object;
        Register(o);
        inst.parts[i].serial = o.Serial();
        slots_[o.Id().index].owned = std::move(inst.owned[i]);
        auto& node = inst.nodes[i];
        node.key() = o.Serial();
        objects_.insert(std::move(node));
    }
    // The first build's state, with its handles pointed at this instance.
    PartIds ids{&first, &inst};
    const IdRemap remap{&ids, &MapPartId};
    for (size_t i = 0; i < inst.parts.size(); ++i) {
        const PooledPart& p = inst.parts[i];
        const PooledPart& q = first.parts[i];
        if (p.component) {
            Component& c = *p.component;
            const Component& from = *q.component;
            c.Type().rearm(c, from);
            for (const ComponentType* t = &c.Type(); t; t = t->base)
                for (const FieldInfo& f : t->fields)
                    if (f.remap) f.remap(&c, remap);
            c.enabled_ = from.enabled_;
            c.awoken_ = c.started_ = c.startPending_ = c.enableCalled_ = c.destroyMarked_ = false;
            continue;
        }
        GameObject& o = *p.object;
        const GameObject& from = *q.object;
        o.name_ = from.name_;
        o.tag_ = from.tag_;
        o.layer_ = from.layer_;
        o.activeSelf_ = from.activeSelf_;
        o.destroyMarked_ = false;
        o.keepAcrossLoads_ = false;
        o.transform_.localPosition_ = from.transform_.localPosition_;
        o.transform_.localRotation_ = from.transform_.localRotation_;
        o.transform_.localScale_ = from.transform_.localScale_;
    }
    // Into the registries and step lists, asleep until the caller wakes them.
    built.clear();
    for (const PooledPart& p : inst.parts) {
        if (p.object) {
            GameObject& o = *p.object;
            o.asleep_ = true;
            o.live_ = true;
            ++liveObjects_;
            Insert(byName_[o.name_], &o);
            Insert(byTag_[o.tag_], &o);
            built.push_back(&o);
            continue;
        }
        Component& c = *p.component;
        const ComponentType& type = c.Type();
        for (const ComponentType* t = &type; t; t = t->base) byType_[t].push_back(&c);
        if (type.steps & kStepUpdate) updateList_.push_back(&c);
        if (type.steps & kStepFixedUpdate) fixedList_.push_back(&c);
        if (type.steps & kStepLateUpdate) lateList_.push_back(&c);
    }
    GameObject& root = *inst.parts.front().object;
    RecomputeActive(root, true);
    return &root;
}

}  // namespace zapper
