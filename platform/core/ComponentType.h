#pragma once
// What the engine knows of a component class: its name, its base, its scene
// fields and which per-frame steps it overrides. Every component class
// declares itself with ZAPPER_COMPONENT in its header and defines itself with
// ZAPPER_DEFINE_COMPONENT in its source, which registers it by name for
// scene loading.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Fields.h"

namespace zapper {

class Component;

enum StepBits : uint32_t {
    kStepUpdate = 1u << 0,
    kStepFixedUpdate = 1u << 1,
    kStepLateUpdate = 1u << 2,
};

class ComponentType {
  public:
    std::string name;
    const ComponentType* base = nullptr;
    std::vector<FieldInfo> fields;                     // this class's own, in declaration order
    std::unique_ptr<Component> (*create)() = nullptr;  // null for abstract classes
    // Copies one component of this class over another (engine state aside);
    // null when the class cannot be copied, and its objects are not pooled.
    void (*rearm)(Component& to, const Component& from) = nullptr;
    uint32_t steps = 0;  // StepBits this class (or a base) overrides
    // A zero or huge scale on its object cannot be meant (a rigid body's
    // shape and mass follow the scale): loading warns.
    bool needsSensibleScale = false;

    bool IsA(const ComponentType& other) const {
        for (const ComponentType* t = this; t; t = t->base)
            if (t == &other) return true;
        return false;
    }
    // Searches this class, then its bases.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // Base class fields first, as they are declared.
    std::vector<const FieldInfo*> AllFields() const;
};

namespace ComponentRegistry {
bool Add(const ComponentType& type);
const ComponentType* Find(std::string_view name);
}  // namespace ComponentRegistry

}  // namespace zapper

// In the class body, first line:  ZAPPER_COMPONENT(TvNormal, Enemy)
#define ZAPPER_COMPONENT(Class, BaseClass)                 \
  public:                                                  \
    using Self = Class;                                    \
    using Base = BaseClass;                                \
    static const ::zapper::ComponentType& StaticType();    \
    const ::zapper::ComponentType& Type() const override { \
        return StaticType();                               \
    }                                                      \
                                                           \
  private:

// In the source file:
//   ZAPPER_DEFINE_COMPONENT(TvNormal, [](zapper::FieldList<TvNormal>& f) {
//       f.Field("speed", &TvNormal::speed);
//   })
// The field describer is optional.
#define ZAPPER_DEFINE_COMPONENT(Class, ...)                                        \
    const ::zapper::ComponentType& Class::StaticType() {                           \
        static const ::zapper::ComponentType type =                                \
            ::zapper::MakeComponentType<Class>(#Class __VA_OPT__(, ) __VA_ARGS__); \
        return type;                                                               \
    }                                                                              \
    [[maybe_unused]] static const bool zapperRegistered##Class =                   \
        ::zapper::ComponentRegistry::Add(Class::StaticType())
