// Handles and registries: slots with generations, the lists by name, tag
// and type kept in creation order, and the finds over them.
#include "platform/core/World.h"

#include <algorithm>

namespace zapper {

namespace {
// Generations come from one counter for the whole process, so a handle kept
// in a class-wide field never resolves to an object of a later world (tests
// make many) or to a later occupant of its slot.
uint32_t g_nextGeneration = 1;
uint32_t NextGeneration() {
    if (g_nextGeneration == 0) g_nextGeneration = 1;  // 0 never names a live object
    return g_nextGeneration++;
}
}  // namespace

// Takes the most recently freed slot, or adds one when none is free. The index can therefore be
// reused, but the serial only grows, so creation order is told by serial and not by slot. An
// object registered again, as TakeFromPool does, gets a new id and counts as the newest.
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

// Drawing a generation here as well as in Register makes old handles stale at once: an object
// registered with 7 leaves its slot at 8, and the next occupant may get 9. Call it once per
// registration, because a second call would list the index as free twice and let two objects share
// a slot.
void World::Release(Object& object) {
    Slot& s = slots_[object.id_.index];
    s.object = nullptr;
    s.generation = NextGeneration();
    freeSlots_.push_back(object.id_.index);
}

// The list must already be sorted by serial. A new object lands at the end, while a renamed or
// retagged one goes back to its place by age: serial 5 goes between 3 and 8.
void World::Insert(ObjectList& list, GameObject* o) {
    auto it = std::lower_bound(list.begin(), list.end(), o->Serial(),
                               [](GameObject* a, uint64_t s) { return a->Serial() < s; });
    list.insert(it, o);
}

// Searches by serial, so the object must still have the serial it was inserted with. An object
// that is not in the list is left alone.
void World::Erase(ObjectList& list, GameObject* o) {
    auto it = std::lower_bound(list.begin(), list.end(), o->Serial(),
                               [](GameObject* a, uint64_t s) { return a->Serial() < s; });
    if (it != list.end() && *it == o) list.erase(it);
}

GameObject& World::CreateObject(std::string name, bool asleep) {
    auto owned = std::make_unique<GameObject>(std::move(name));
    GameObject& o = *owned;
    o.asleep_ = asleep;
    Register(o);
    // The slot owns the object, and the name, tag and serial registries hold plain pointers.
    // Register has to come first, since it assigns the index used here.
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
    // Listed under its own type and each base, so a find by base type also returns derived
    // components.
    for (const ComponentType* t = &type; t; t = t->base) byType_[t].push_back(&comp);
    if (type.steps & kStepUpdate) updateList_.push_back(&comp);
    if (type.steps & kStepFixedUpdate) fixedList_.push_back(&comp);
    if (type.steps & kStepLateUpdate) lateList_.push_back(&comp);
    // Comes last because Awake and OnEnable may run here and should find the component fully
    // registered. If Wake is looping over this object, it meets the component again, and the flags
    // in WakeComponent prevent a second call.
    if (!object.asleep_ && object.activeInHierarchy_) WakeComponent(comp);
}

void World::RetagObject(GameObject& o, std::string tag) {
    if (o.tag_ == tag) return;
    // Must happen while tag_ still holds the old value, which selects the list to erase from. An
    // object that is not live is in no list, so only its field changes.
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

// Inactive objects are included, unlike in the finds below.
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
    // The list is in creation order, so the oldest active object wins: with serial 4 inactive and
    // 9 active, 9 is returned.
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
    // Cleared before the lookup, so an unknown tag gives an empty result and not the caller's old
    // contents.
    out.clear();
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return;
    for (GameObject* o : it->second)
        if (o->activeInHierarchy_) out.push_back(o);
}

// Only the object's active state counts: a disabled component on an active object is still found.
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

}  // namespace zapper
