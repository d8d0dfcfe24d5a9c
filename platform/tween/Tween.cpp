/*
 * Turns tween calls into TweenState records owned by the current world's TweenModule and gives the
 * caller a handle to adjust them. The handle holds a weak reference, so its setters do nothing
 * once the module has dropped the state. Kill only sets a flag; the module removes the state at
 * the end of an Animate pass.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/tween/TweenModule.h"

namespace zapper {

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto s = state_.lock()) s->ease = ease;
    return *this;
}

// The delay is subtracted from the time since the tween was made, so changing it in mid-move also
// shifts the progress.
TweenHandle& TweenHandle::SetDelay(float seconds) {
    if (auto s = state_.lock()) s->delay = std::max(seconds, 0.0f);
    return *this;
}

TweenHandle& TweenHandle::SetLoopPingPong() {
    if (auto s = state_.lock()) s->pingPong = true;
    return *this;
}

void TweenHandle::Kill() {
    if (auto s = state_.lock()) s->killed = true;
}

// A killed state can stay in the module's list until the next Animate ends, so a successful lock
// alone does not mean alive.
bool TweenHandle::IsAlive() const {
    auto s = state_.lock();
    return s && !s->killed;
}

namespace Tween {

namespace {
TweenModule* Module() {
    World* world = World::CurrentOrNull();
    TweenModule* m = world ? world->GetModule<TweenModule>() : nullptr;
    if (!m) Log::Error("Tween: this world has no tween module (AddMediaModules adds it)");
    return m;
}

TweenHandle Make(TweenState::Property property, unsigned axes, Ref<GameObject> object, Vector3 to,
                 float seconds) {
    TweenModule* m = Module();
    if (!m) return {};
    TweenState s;
    s.property = property;
    s.axes = axes;
    s.object = object;
    s.to = to;
    // A negative duration becomes 0, which Step finishes in its first step after the delay unless
    // the tween is ping-pong.
    s.duration = std::max(seconds, 0.0f);
    return TweenHandle(m->Add(std::move(s)));
}
}  // namespace

TweenHandle MoveLocal(Ref<GameObject> object, Vector3 to, float seconds) {
    return Make(TweenState::Property::LocalPosition, 7, object, to, seconds);
}
// Mask 1 selects x, so the zeros passed for y and z are not written to the object.
TweenHandle MoveLocalX(Ref<GameObject> object, float to, float seconds) {
    return Make(TweenState::Property::LocalPosition, 1, object, {to, 0, 0}, seconds);
}
TweenHandle MoveLocalY(Ref<GameObject> object, float to, float seconds) {
    return Make(TweenState::Property::LocalPosition, 2, object, {0, to, 0}, seconds);
}
TweenHandle MoveLocalZ(Ref<GameObject> object, float to, float seconds) {
    return Make(TweenState::Property::LocalPosition, 4, object, {0, 0, to}, seconds);
}
TweenHandle Scale(Ref<GameObject> object, Vector3 to, float seconds) {
    return Make(TweenState::Property::LocalScale, 7, object, to, seconds);
}
TweenHandle Alpha(Ref<GameObject> object, float to, float seconds) {
    return Make(TweenState::Property::Alpha, 1, object, {to, 0, 0}, seconds);
}

// `from` is stored here because Step reads no start value for this property. The owner only bounds
// the tween's life, and `axes` plays no part.
TweenHandle Value(Ref<GameObject> owner, float from, float to, float seconds,
                  std::function<void(float)> set) {
    TweenModule* m = Module();
    if (!m) return {};
    TweenState s;
    s.property = TweenState::Property::Value;
    s.object = owner;
    s.from = {from, 0, 0};
    s.to = {to, 0, 0};
    s.duration = std::max(seconds, 0.0f);
    s.set = std::move(set);
    return TweenHandle(m->Add(std::move(s)));
}

// Looks the module up directly instead of through Module(), so a missing world or module logs no
// error here.
void KillAll(Ref<GameObject> object) {
    World* world = World::CurrentOrNull();
    if (TweenModule* m = world ? world->GetModule<TweenModule>() : nullptr) m->KillAll(object);
}

}  // namespace Tween
}  // namespace zapper
