#include "platform/core/World.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace zapper {

namespace {
World* g_current = nullptr;
// Generations come from one counter for the whole process, so a handle kept
// in a class-wide field never resolves to an object of a later world (tests
// make many) or to a later occupant of its slot.
uint32_t g_nextGeneration = 1;
uint32_t NextGeneration() {
    if (g_nextGeneration == 0) g_nextGeneration = 1;  // 0 never names a live object
    return g_nextGeneration++;
}
}  // namespace

World::World(std::string contentRoot)
    : previous_(g_current), content_(std::move(contentRoot)), routines_(clock) {
    slots_.emplace_back();  // index 0 is the null handle
    g_current = this;
}

World::~World() {
    // Tear down without callbacks into game code: the run is over.
    while (!objects_.empty())
        RemoveTree(objects_.begin()->second->transform().root().gameObject(), false);
    modules_.clear();
    g_current = previous_;
}

World& World::Current() {
    assert(g_current && "no world exists");
    return *g_current;
}
World* World::CurrentOrNull() {
    return g_current;
}

Object* ResolveObject(ObjectId id) {
    return g_current ? g_current->Resolve(id) : nullptr;
}

Object* World::Resolve(ObjectId id) const {
    if (id.index == 0 || id.index >= slots_.size()) return nullptr;
    const Slot& s = slots_[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

// ---------------------------------------------------------------------------
// The frame. Each phase runs to its end before the next begins.
// Modules are walked by index: a phase may add a module (the asset store
// joins a world on first use).
void World::Frame(double realDeltaTime) {
    float capped = float(std::min(std::max(realDeltaTime, 0.0), double(clock.maximumDeltaTime)));
    clock.unscaledDeltaTime = capped;
    clock.deltaTime = capped * clock.timeScale;
    clock.inFrame = true;

    // 1. Input events of this frame.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->BeginFrame(*this);

    // 2. Fixed steps: FixedUpdate, physics, trigger then collision messages,
    //    then routines waiting for a fixed step; as many as the accumulator holds.
    FixedSteps();

    // 3. Taps on colliders.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Taps(*this);

    // 4. Start for components that have not started.
    FlushStarts();

    // 5. Update.
    RunStep(updateList_, &Component::Update);

    // 6. Timed routines waiting for a frame or for seconds.
    routines_.ResumeFrameWaits();

    // 7. Tweens and animation, then LateUpdate.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Animate(*this, clock.deltaTime);
    FlushStarts();
    RunStep(lateList_, &Component::LateUpdate);

    // 8. Destroy sweep: marked objects and timed destroys that came due.
    Sweep();

    // 9. A requested scene load replaces the scene.
    if (requestedScene_) {
        std::string name = std::move(*requestedScene_);
        requestedScene_.reset();
        LoadSceneNow(name, {});
    }

    // 10. Render and audio.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->EndFrame(*this);

    clock.time += clock.deltaTime;
    clock.unscaledTime += clock.unscaledDeltaTime;
    ++clock.frameCount;
    clock.inFrame = false;
}

void World::RunFrames(int count, double frameTime) {
    for (int i = 0; i < count; ++i) Frame(frameTime);
}

void World::FixedSteps() {
    FlushStarts();
    clock.fixedAccumulator += double(clock.unscaledDeltaTime) * clock.timeScale;
    const double step = clock.fixedDeltaTime;
    // The slack absorbs rounding in sums of frame times (1/60 s frames, 0.02 s steps).
    while (step > 0 && clock.fixedAccumulator + 1e-9 >= step) {
        clock.fixedAccumulator -= step;
        clock.inFixedStep = true;
        RunStep(fixedList_, &Component::FixedUpdate);
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->FixedStep(*this, float(step));
        routines_.OnFixedStepDone();
        routines_.ResumeFixedWaits();
        clock.fixedTime += step;
        clock.inFixedStep = false;
        FlushStarts();
    }
}

void World::RunStep(std::vector<Component*>& list, void (Component::*step)()) {
    // Components added during the pass wait for the next frame; removed ones
    // are null until the sweep compacts the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*step)();
    }
}

void World::FlushStarts() {
    // Start may create components that start in the same flush.
    for (int round = 0; !pendingStarts_.empty() && round < 64; ++round) {
        std::vector<Component*> batch;
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (!c->startPending_) continue;
            c->startPending_ = false;
            if (c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------
// Objects and registries.
void World::Register(Object& object) {
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = uint32_t(slots_.size());
        slots_.emplace_back();
    }
    slots_[index].generation = NextGeneration();
    slots_[index].object = &object;
    object.id_ = {index, slots_[index].generation};
    object.serial_ = nextSerial_++;
}

void World::Release(Object& object) {
    Slot& s = slots_[object.id_.index];
    s.object = nullptr;
    s.generation = NextGeneration();
    freeSlots_.push_back(object.id_.index);
}

void World::Insert(std::vector<GameObject*>& list, GameObject* o) {
    auto it = std::lower_bound(list.begin(), list.end(), o->Serial(),
                               [](GameObject* a, uint64_t s) { return a->Serial() < s; });
    list.insert(it, o);
}

void World::Erase(std::vector<GameObject*>& list, GameObject* o) {
    auto it = std::lower_bound(list.begin(), list.end(), o->Serial(),
                               [](GameObject* a, uint64_t s) { return a->Serial() < s; });
    if (it != list.end() && *it == o) list.erase(it);
}

GameObject& World::CreateObject(std::string name, bool asleep) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& o = *owned;
    o.asleep_ = asleep;
    Register(o);
    slots_[o.Id().index].owned = std::move(owned);
    o.live_ = true;
    objects_.emplace(o.Serial(), &o);
    ++liveObjects_;
    Insert(byName_[o.name_], &o);
    Insert(byTag_[o.tag_], &o);
    return o;
}

void World::AttachComponent(GameObject& object, std::unique_ptr<Component> c,
                            const ComponentType& type) {
    Component& comp = *c;
    comp.gameObject_ = &object;
    Register(comp);
    object.components_.push_back(std::move(c));
    for (const ComponentType* t = &type; t; t = t->base) byType_[t].push_back(&comp);
    if (type.steps & kStepUpdate) updateList_.push_back(&comp);
    if (type.steps & kStepFixedUpdate) fixedList_.push_back(&comp);
    if (type.steps & kStepLateUpdate) lateList_.push_back(&comp);
    if (!object.asleep_ && object.activeInHierarchy_) WakeComponent(comp);
}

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
    std::vector<Ref<GameObject>> refs(built.begin(), built.end());
    for (auto& r : refs)
        if (GameObject* o = r.Get(); o && o->activeInHierarchy_) Wake(*o);
}

void World::DiscardUnwoken(const std::vector<GameObject*>& built) {
    // Removing a root frees its children, which `built` also lists: take the
    // roots first.
    std::vector<Ref<GameObject>> roots;
    for (GameObject* o : built)
        if (!o->transform().parent()) roots.emplace_back(o);
    for (auto& r : roots)
        if (GameObject* o = r.Get()) RemoveTree(*o, false);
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
    // Collect first: OnEnable handlers may reparent or deactivate.
    std::vector<Ref<GameObject>> turnedOn;
    std::function<void(GameObject&, bool)> walk = [&](GameObject& o, bool parentActive) {
        bool was = o.activeInHierarchy_;
        o.activeInHierarchy_ = parentActive && o.activeSelf_;
        if (o.activeInHierarchy_ && !was) turnedOn.emplace_back(&o);
        for (Transform* c : o.transform().children_) walk(c->gameObject(), o.activeInHierarchy_);
    };
    walk(object, true);
    for (auto& r : turnedOn)
        if (GameObject* o = r.Get(); o && o->activeInHierarchy_ && !o->asleep_) Wake(*o);
}

void World::Deactivate(GameObject& object) {
    std::vector<GameObject*> turnedOff;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (o.activeInHierarchy_) turnedOff.push_back(&o);
        o.activeInHierarchy_ = false;
        for (Transform* c : o.transform().children_) walk(c->gameObject());
    };
    walk(object);
    for (GameObject* o : turnedOff) {
        for (auto& c : o->components_) {
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
            routines_.StopAll(*c);
        }
    }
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

void World::RetagObject(GameObject& o, std::string tag) {
    if (o.tag_ == tag) return;
    if (o.live_) Erase(byTag_[o.tag_], &o);
    o.tag_ = std::move(tag);
    if (o.live_) Insert(byTag_[o.tag_], &o);
}

void World::RenameObject(GameObject& o, std::string name) {
    if (o.name_ == name) return;
    if (o.live_) Erase(byName_[o.name_], &o);
    o.name_ = std::move(name);
    if (o.live_) Insert(byName_[o.name_], &o);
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

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.name());
        return;
    }
    object.keepAcrossLoads_ = true;
}

std::vector<GameObject*> World::AllObjects() const {
    std::vector<GameObject*> out;
    out.reserve(liveObjects_);
    for (auto& [serial, o] : objects_) out.push_back(o);
    return out;
}

namespace {
template <class Map>
GameObject* FirstActive(const Map& registry, std::string_view key) {
    auto it = registry.find(std::string(key));
    if (it == registry.end()) return nullptr;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy()) return o;
    return nullptr;
}
}  // namespace

GameObject* World::FindByName(std::string_view name) const {
    return FirstActive(byName_, name);
}
GameObject* World::FindWithTag(std::string_view tag) const {
    return FirstActive(byTag_, tag);
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindAllWithTag(tag, out);
    return out;
}

void World::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
}

Component* World::FindObjectOfType(const ComponentType& type) const {
    auto it = byType_.find(&type);
    if (it == byType_.end()) return nullptr;
    for (Component* c : it->second)
        if (c->gameObject_->activeInHierarchy_) return c;
    return nullptr;
}

std::vector<Component*> World::FindObjectsOfType(const ComponentType& type) const {
    std::vector<Component*> out;
    FindObjectsOfType(type, out);
    return out;
}

void World::FindObjectsOfType(const ComponentType& type, std::vector<Component*>& out) const {
    out.clear();
    auto it = byType_.find(&type);
    if (it == byType_.end()) return;
    for (Component* c : it->second)
        if (c->gameObject_->activeInHierarchy_) out.push_back(c);
}

// ---------------------------------------------------------------------------
// Destruction.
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
        std::vector<TimedDestroy> due;
        std::erase_if(timedDestroys_, [&](const TimedDestroy& t) {
            if (t.due > clock.time + 1e-9) return false;
            due.push_back(t);
            return true;
        });
        for (auto& t : due) {
            Object* o = Resolve(t.id);
            if (auto* go = dynamic_cast<GameObject*>(o))
                Destroy(*go);
            else if (auto* c = dynamic_cast<Component*>(o))
                Destroy(*c);
        }
    }
    // OnDestroy handlers may destroy more; they go in the same sweep.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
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
            c.enableCalled_ = false;
            c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
    }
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
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::RemoveTree(GameObject& root, bool callbacks) {
    std::vector<GameObject*> tree;
    std::function<void(GameObject&)> collect = [&](GameObject& o) {
        tree.push_back(&o);
        for (Transform* c : o.transform().children_) collect(c->gameObject());
    };
    collect(root);
    if (callbacks) {
        std::vector<Ref<Component>> comps;
        for (GameObject* o : tree)
            for (auto& c : o->components_) comps.emplace_back(c.get());
        for (auto& r : comps)
            if (Component* c = r.Get(); c && c->enableCalled_) {
                c->enableCalled_ = false;
                c->OnDisable();
            }
        for (auto& r : comps)
            if (Component* c = r.Get(); c && c->awoken_) c->OnDestroy();
    }
    // Handlers may have reparented objects; take the tree as it is now.
    tree.clear();
    collect(root);
    root.transform().SetParent(nullptr, false);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        while (!o->components_.empty()) RemoveComponent(*o->components_.back(), false);
        Erase(byName_[o->name_], o);
        Erase(byTag_[o->tag_], o);
        o->live_ = false;
        objects_.erase(o->Serial());
        --liveObjects_;
        stepListsDirty_ = true;
        o->transform().children_.clear();
        o->transform().parent_ = nullptr;
        auto owned = std::move(slots_[o->Id().index].owned);
        Release(*o);
        owned.reset();
    }
}

// ---------------------------------------------------------------------------
// Templates and scenes.
GameObject* World::Instantiate(std::string_view templateName, Vector3 position,
                               Quaternion rotation) {
    std::vector<GameObject*> built;
    GameObject* root = nullptr;
    try {
        root = BuildTemplateInstance(*this, templateName, built);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        DiscardUnwoken(built);
        return nullptr;
    }
    root->transform().SetLocalPosition(position);
    root->transform().SetLocalRotation(rotation);
    ReleaseWake(built);
    return root;
}

GameObject* World::Instantiate(std::string_view templateName) {
    std::vector<GameObject*> built;
    GameObject* root = nullptr;
    try {
        root = BuildTemplateInstance(*this, templateName, built);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        DiscardUnwoken(built);
        return nullptr;
    }
    ReleaseWake(built);
    return root;
}

void World::LoadScene(std::string_view name) {
    requestedScene_ = std::string(name);
}

bool World::LoadFirstScene(std::string_view name, const std::function<void()>& beforeAwake) {
    return LoadSceneNow(std::string(name), beforeAwake);
}

bool World::LoadSceneNow(const std::string& name, const std::function<void()>& beforeAwake) {
    // Build the new scene first, held asleep: a broken file leaves the old
    // scene playing.
    std::vector<GameObject*> built;
    try {
        BuildScene(*this, name, built);
    } catch (const ContentError& e) {
        Log::Error("Scene \"" + name + "\" not loaded: " + e.what());
        DiscardUnwoken(built);
        return false;
    }
    std::vector<GameObject*> newRoots;
    for (GameObject* o : built)
        if (!o->transform().parent()) newRoots.push_back(o);
    // Every root object that is neither kept nor new goes, with its callbacks.
    std::vector<Ref<GameObject>> old;
    for (auto& [serial, o] : objects_)
        if (!o->transform().parent() && !o->keepAcrossLoads_ &&
            std::find(newRoots.begin(), newRoots.end(), o) == newRoots.end())
            old.emplace_back(o);
    for (auto& r : old)
        if (GameObject* o = r.Get()) RemoveTree(*o, true);
    CompactStepLists();
    sceneName_ = name;
    if (beforeAwake) beforeAwake();
    ReleaseWake(built);
    return true;
}

// ---------------------------------------------------------------------------
// Static helpers.
void Destroy(GameObject* object, float delay) {
    if (object) World::Current().Destroy(*object, delay);
}
void Destroy(Component* component, float delay) {
    if (component) World::Current().Destroy(*component, delay);
}
void DontDestroyOnLoad(GameObject& object) {
    World::Current().DontDestroyOnLoad(object);
}
GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation) {
    return World::Current().Instantiate(templateName, position, rotation);
}

namespace SceneManager {
void LoadScene(std::string_view name) {
    World::Current().LoadScene(name);
}
const std::string& ActiveSceneName() {
    return World::Current().activeSceneName();
}
}  // namespace SceneManager

}  // namespace zapper
