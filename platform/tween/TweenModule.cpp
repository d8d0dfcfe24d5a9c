/*
 * Advances the tweens by the frame's dt: Animate walks the list in creation order, and Step takes
 * one tween through its delay, the capture of its start value and the write of its eased value.
 * The list owns the states while handles only watch them, so erasing an entry is what expires its
 * handles.
 */
#include "platform/tween/TweenModule.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/SmallBlocks.h"
#include "platform/tween/AlphaTarget.h"

namespace zapper {

namespace {
// IAlphaTarget does not derive from Component, so a dynamic cast finds it; the first match in
// component order wins.
IAlphaTarget* AlphaTargetOf(GameObject& object) {
    for (auto& c : object.components())
        if (auto* t = dynamic_cast<IAlphaTarget*>(c.get())) return t;
    return nullptr;
}

Vector3 Blend(Vector3 a, Vector3 b, float f) {
    return a + (b - a) * f;
}

// Writes the chosen axes of `value` over `current`.
Vector3 Masked(Vector3 current, Vector3 value, unsigned axes) {
    if (axes & 1) current.x = value.x;
    if (axes & 2) current.y = value.y;
    if (axes & 4) current.z = value.z;
    return current;
}
}  // namespace

std::weak_ptr<TweenState> TweenModule::Add(TweenState state) {
    // Effects start tweens all through play: their states come from the
    // small blocks, not the heap.
    tweens_.push_back(
        std::allocate_shared<TweenState>(SmallBlockAllocator<TweenState>(), std::move(state)));
    return tweens_.back();
}

// Only flags the tweens, so a setter may call this during Animate without shifting the list under
// the loop.
void TweenModule::KillAll(const Ref<GameObject>& object) {
    for (auto& t : tweens_)
        if (t->object == object) t->killed = true;
}

size_t TweenModule::ActiveCount() const {
    return size_t(
        std::count_if(tweens_.begin(), tweens_.end(), [](auto& t) { return !t->killed; }));
}

void TweenModule::Animate(World&, float dt) {
    // Tweens made by a setter during this pass wait for the next frame.
    const size_t n = tweens_.size();
    // Indexes are used because a setter that adds a tween may reallocate the list; `t` refers to
    // the state itself, which does not move.
    for (size_t i = 0; i < n; ++i) {
        TweenState& t = *tweens_[i];
        if (!t.killed && !Step(t, dt)) t.killed = true;
    }
    std::erase_if(tweens_, [](auto& t) { return t->killed; });
}

bool TweenModule::Step(TweenState& t, float dt) {
    GameObject* object = t.object.Get();
    if (!object) return false;
    t.elapsed += dt;
    // Time past the delay is kept: with a delay of 0.2 and 0.25 elapsed, the tween starts 0.05
    // seconds in.
    float active = t.elapsed - t.delay;
    if (active < 0) return true;

    // Found again at every step, so no pointer to a component is held between frames.
    IAlphaTarget* alpha = nullptr;
    if (t.property == TweenState::Property::Alpha) {
        alpha = AlphaTargetOf(*object);
        if (!alpha) {
            Log::Warning("Tween: object '" + object->name() + "' has nothing to fade");
            return false;
        }
    }
    Transform& tr = object->transform();
    if (!t.started) {
        t.started = true;
        switch (t.property) {
            case TweenState::Property::LocalPosition:
                t.from = tr.localPosition();
                break;
            case TweenState::Property::LocalScale:
                t.from = tr.localScale();
                break;
            case TweenState::Property::Alpha:
                t.from.x = alpha->alpha();
                break;
            case TweenState::Property::Value:
                break;  // given when made
        }
    }

    // A zero duration counts as complete, which avoids dividing by zero; a ping-pong tween then
    // stays at its target.
    float phase = t.duration > 0 ? active / t.duration : 1;
    bool over = !t.pingPong && phase >= 1;
    float f;
    if (over) {
        f = 1;
    } else if (t.pingPong) {
        // One cycle is 2 phases, out and back. With a duration of 2, active 3 gives phase 1.5 and
        // a mirrored 0.5; active 5 gives 2.5, which wraps to 0.5 on the way out.
        float cycle = std::fmod(phase, 2.0f);
        f = Evaluate(t.ease, cycle <= 1 ? cycle : 2 - cycle);
    } else {
        f = Evaluate(t.ease, phase);
    }
    // The end is the target itself, not a float one step short of it.
    Vector3 value = over ? t.to : Blend(t.from, t.to, f);
    switch (t.property) {
        case TweenState::Property::LocalPosition:
            // The position is read afresh so that axes outside the mask keep what other tweens or
            // code wrote to them.
            tr.SetLocalPosition(Masked(tr.localPosition(), value, t.axes));
            break;
        case TweenState::Property::LocalScale:
            tr.SetLocalScale(Masked(tr.localScale(), value, t.axes));
            break;
        case TweenState::Property::Alpha:
            alpha->SetAlpha(value.x);
            break;
        case TweenState::Property::Value:
            if (t.set) t.set(value.x);
            break;
    }
    // The final value is already written when this returns false and Animate flags the tween.
    return !over;
}

}  // namespace zapper
