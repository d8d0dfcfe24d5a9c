#pragma once
// A component: behaviour attached to a game object, which owns it. The engine
// calls the steps a class overrides; a subclass step replaces its base's.
// See World::Frame for the order.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/ComponentType.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/SmallBlocks.h"

namespace zapper {

class GameObject;
class Transform;
class Collider;
struct Collision;

class Component : public Object {
  public:
    using Self = Component;
    static const ComponentType& StaticType();
    virtual const ComponentType& Type() const { return StaticType(); }

    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    bool enabled() const { return enabled_; }
    // OnEnable / OnDisable follow while the object is active. Disabling does
    // not stop this component's routines.
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Runs the routine at once up to its first wait; it then belongs to this
    // component and ends with StopAllCoroutines, deactivation or destruction.
    // Refused (with a warning) while the object is inactive.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    size_t RunningRoutineCount() const { return routines_.size(); }

    // Steps. Every one is optional.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnMouseDown() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

  public:
    Component() = default;

  protected:
    // Copies no engine state: a component's identity, owner and life flags
    // stay its own. Subclasses' copies copy their own members, which is how
    // a pooled instance is made a fresh one again (see ComponentType::rearm).
    // Copying nothing, it has no self-assignment to guard against.
    Component& operator=(const Component&) {  // NOLINT(bugprone-unhandled-self-assignment)
        return *this;
    }

  private:
    friend class World;
    friend class GameObject;
    friend class RoutineScheduler;
    GameObject* gameObject_ = nullptr;  // the owner; outlives this component
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startPending_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not
    bool destroyMarked_ = false;
    SmallBlockVector<struct RoutineState*> routines_;  // owned by the scheduler
};

template <class T>
constexpr uint32_t StepMaskOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= kStepUpdate;
    if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
        m |= kStepFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        m |= kStepLateUpdate;
    return m;
}

template <class T>
ComponentType MakeComponentType(const char* name) {
    static_assert(std::is_base_of_v<Component, T>);
    ComponentType t;
    t.name = name;
    t.base = &T::Base::StaticType();
    t.steps = StepMaskOf<T>();
    if constexpr (requires { T::kNeedsSensibleScale; })
        t.needsSensibleScale = T::kNeedsSensibleScale;
    if constexpr (!std::is_abstract_v<T>)
        t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    if constexpr (!std::is_abstract_v<T> && std::is_copy_assignable_v<T>)
        t.rearm = [](Component& to, const Component& from) {
            static_cast<T&>(to) = static_cast<const T&>(from);
        };
    return t;
}

template <class T, class Describe>
ComponentType MakeComponentType(const char* name, Describe describe) {
    ComponentType t = MakeComponentType<T>(name);
    FieldList<T> list;
    describe(list);
    // Field functions take the component as a Component*; the cast to the
    // declaring class happens here, where that class is known.
    for (FieldInfo& f : list.Fields()) {
        auto read = f.read;
        auto write = f.write;
        t.fields.push_back(
            FieldInfo{f.name,
                      [read](void* o, const Json& j, LoadContext& ctx) {
                          read(static_cast<T*>(static_cast<Component*>(o)), j, ctx);
                      },
                      [write](const void* o) {
                          return write(static_cast<const T*>(static_cast<const Component*>(o)));
                      }});
        if (auto remap = f.remap)
            t.fields.back().remap = [remap](void* o, const IdRemap& m) {
                remap(static_cast<T*>(static_cast<Component*>(o)), m);
            };
    }
    return t;
}

}  // namespace zapper
