/*
 * Most of a component's calls are passed on, either to the game object that owns it or to the
 * current World, which switches components on and off and runs their routines. The owner pointer
 * starts null and is used unchecked, so a component must be attached before these calls are made.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

// Built by hand because MakeComponentType needs a Base, which the root class lacks. The null base
// left here ends every walk up the class chain.
const ComponentType& Component::StaticType() {
    static const ComponentType type = [] {
        ComponentType t;
        t.name = "Component";
        return t;
    }();
    return type;
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool on) {
    World::Current().SetEnabled(*this, on);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::StartCoroutine(Routine routine) {
    if (!gameObject_->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     gameObject_->name() + "' is inactive");
        return;
    }
    World::Current().routines().Start(*this, std::move(routine));
}

void Component::StopAllCoroutines() {
    World::Current().routines().StopAll(*this);
}

}  // namespace zapper
