#pragma once
// Runs the world's tweens in the animation phase, in the order they were
// made. See Tween.h for the rules.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Ease.h"

namespace zapper {

struct TweenState {
    enum class Property { LocalPosition, LocalScale, Alpha, Value };
    Property property = Property::LocalPosition;
    unsigned axes = 7;  // position and scale: bit 0 x, bit 1 y, bit 2 z
    Ref<GameObject> object;
    Vector3 from, to;    // Alpha and Value use x; `from` is read at the start
    float duration = 0;  // seconds
    float delay = 0;     // seconds
    Ease ease = Ease::Linear;
    bool pingPong = false;
    std::function<void(float)> set;  // Value

    float elapsed = 0;  // scaled seconds since made, delay included
    bool started = false;
    bool killed = false;
};

class TweenModule final : public EngineModule {
  public:
    std::weak_ptr<TweenState> Add(TweenState state);
    void KillAll(const Ref<GameObject>& object);
    // Tweens still to run, killed ones aside.
    size_t ActiveCount() const;

    void Animate(World& world, float dt) override;

  private:
    // False once the tween is over.
    bool Step(TweenState& t, float dt);

    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace zapper
