#pragma once
// A platform module that takes part in the frame (physics, input, tweens,
// animation, rendering, audio). The world calls each registered module in
// registration order at the phase named by the hook; see World::Frame.
namespace zapper {

class World;

class EngineModule {
  public:
    virtual ~EngineModule() = default;
    // Phase 1: gather input for this frame.
    virtual void BeginFrame(World&) {}
    // Phase 2, once per fixed step after every FixedUpdate: simulate `dt`
    // seconds and deliver trigger, then collision messages.
    virtual void FixedStep(World&, float /*dt*/) {}
    // Phase 3: taps on colliders (OnMouseDown).
    virtual void Taps(World&) {}
    // Phase 6: advance tweens and animation by the frame's scaled time.
    virtual void Animate(World&, float /*dt*/) {}
    // Phase 10: draw and play.
    virtual void EndFrame(World&) {}
};

}  // namespace zapper
