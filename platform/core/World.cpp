// The world's life and the current world. Its other concerns have a file
// each: the frame (WorldFrame), handles and finds (WorldRegistry), waking and
// activation (WorldActivation), destruction (WorldSweep), templates and
// scenes (WorldScenes).
#include "platform/core/World.h"

#include <atomic>
#include <cassert>

namespace zapper {

namespace {
World* g_current = nullptr;
// Types are numbered on first use; worlds on two threads may ask at once.
std::atomic<size_t> g_nextModuleKey{0};
}  // namespace

World::World(std::string contentRoot)
    : previous_(g_current), content_(std::move(contentRoot)), routines_(clock) {
    slots_.emplace_back();  // index 0 is the null handle
    // Room for a busy level up front: lists that grow in play take from the
    // heap at the moment they first outgrow what they had.
    constexpr size_t kRoom = 256;
    freeSlots_.reserve(4 * kRoom);
    destroyQueue_.reserve(kRoom);
    timedDestroys_.reserve(kRoom);
    dueScratch_.reserve(kRoom);
    pendingStarts_.reserve(kRoom);
    startBatch_.reserve(kRoom);
    treeScratch_.reserve(kRoom);
    componentScratch_.reserve(kRoom);
    activationScratch_.reserve(kRoom);
    deactivationScratch_.reserve(kRoom);
    wakeScratch_.reserve(kRoom);
    g_current = this;
}

World::~World() {
    // Tear down without callbacks into game code: the run is over.
    while (!objects_.empty())
        RemoveTree(objects_.begin()->second->transform().root().gameObject(), false);
    ForgetPools();
    moduleCache_.clear();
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

size_t World::NextModuleKey() {
    return g_nextModuleKey++;
}

// Static helpers over the current world.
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
