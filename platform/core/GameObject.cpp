/*
 * Sends changes of name, tag, active state and parent, and newly attached components, to the
 * current World, while component lookups are answered here from the object's own list and its
 * transform's children.
 */
#include "platform/core/GameObject.h"

#include "platform/core/World.h"

namespace zapper {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}
GameObject::~GameObject() = default;

void GameObject::SetName(std::string name) {
    World::Current().RenameObject(*this, std::move(name));
}
void GameObject::SetTag(std::string tag) {
    World::Current().RetagObject(*this, std::move(tag));
}
void GameObject::SetActive(bool active) {
    World::Current().SetActive(*this, active);
}
void GameObject::OnParentChanged() {
    // An object not yet registered, or already removed, changes parent without telling the world.
    if (live_) World::Current().OnParentChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    World::Current().AttachComponent(*this, std::move(c), type);
}

Component& GameObject::AddComponent(const ComponentType& type) {
    assert(type.create && "cannot add an abstract component");
    auto c = type.create();
    // Taken before the move empties `c`; the component itself stays at the same address.
    Component& ref = *c;
    AttachComponent(std::move(c), type);
    return ref;
}

Component* GameObject::GetComponent(const ComponentType& type) const {
    // The earliest attached match wins when several components fit the type.
    for (auto& c : components_)
        if (c->Type().IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponentInChildren(const ComponentType& type,
                                              bool includeInactive) const {
    // An inactive object ends the search for its whole subtree.
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (Component* c = GetComponent(type)) return c;
    // Each child's subtree is finished before the next child: with children A and B, a match under
    // A is found before one on B.
    for (Transform* child : transform_.children())
        if (Component* c = child->gameObject().GetComponentInChildren(type, includeInactive))
            return c;
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    return World::Current().FindByName(name);
}
GameObject* GameObject::FindWithTag(std::string_view tag) {
    return World::Current().FindWithTag(tag);
}
std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return World::Current().FindAllWithTag(tag);
}

}  // namespace zapper
