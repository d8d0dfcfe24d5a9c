#pragma once
// A game object: name, tag, layer, active flag, transform, and the
// components it owns. Objects are owned by the world (scene or kept set);
// game code holds Ref<GameObject>, never a pointer across frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace zapper {

struct PooledInstance;
struct TemplatePool;

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activation wakes and enables components; deactivation disables them
    // and ends the routines they own. Applies to the children as well.
    void SetActive(bool active);

    // Marked for removal at the end of this frame's update phase.
    bool IsDestroyMarked() const { return destroyMarked_; }

    // Creates a component; Awake and OnEnable run before this returns when the
    // object is active.
    template <class T>
    T& AddComponent();
    Component& AddComponent(const ComponentType& type);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // The first enabled one, skipping disabled ones before it.
    template <class T>
    T* GetEnabledComponent() const;
    // Self first, then children depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    Component* GetComponent(const ComponentType& type) const;
    Component* GetComponentInChildren(const ComponentType& type, bool includeInactive) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds, in creation order, among active objects of the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Called by Transform when the parent changes.
    void OnParentChanged();

  private:
    friend class World;
    void AttachComponent(std::unique_ptr<Component> c, const ComponentType& type);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyMarked_ = false;
    bool keepAcrossLoads_ = false;
    bool live_ = false;    // registered with the world and not yet removed
    bool asleep_ = false;  // being built from content: components wait to wake
    // Set on the root of a template instance the world may park for reuse.
    PooledInstance* pooled_ = nullptr;
    TemplatePool* pool_ = nullptr;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T& GameObject::AddComponent() {
    static_assert(std::is_same_v<typename T::Self, T>,
                  "component classes declare themselves with ZAPPER_COMPONENT");
    auto c = std::make_unique<T>();
    T& ref = *c;
    AttachComponent(std::move(c), T::StaticType());
    return ref;
}

template <class T>
T* GameObject::GetComponent() const {
    return static_cast<T*>(GetComponent(T::StaticType()));
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
        if (c->Type().IsA(T::StaticType())) out.push_back(static_cast<T*>(c.get()));
    return out;
}

template <class T>
T* GameObject::GetEnabledComponent() const {
    for (auto& c : components_)
        if (c->enabled() && c->Type().IsA(T::StaticType())) return static_cast<T*>(c.get());
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    return static_cast<T*>(GetComponentInChildren(T::StaticType(), includeInactive));
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace zapper
