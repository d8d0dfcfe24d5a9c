#pragma once
// Tweens: a local position, local scale, alpha or float moved to a target
// over a duration, on the scaled clock (time scale 0 stands them still).
//
//   Tween::MoveLocal(robot, {0, 1, 0}, 0.4f).SetEase(Ease::OutBack).SetDelay(0.2f);
//
// - The start value is read when the tween starts moving, after its delay,
//   in the animation phase of the frame (after Update and routines).
// - The first step is in the animation phase of the frame that made the
//   tween (or the next frame, if made later than that phase).
// - At the end the target is set exactly and the tween is over; a ping-pong
//   tween runs to the target and back for ever (the way back mirrors the
//   eased way out) until it is killed.
// - A tween whose object is gone ends silently. Killing a tween leaves the
//   value where it is. Tweens of inactive objects run on.
// - Several tweens may move the same value; the one made last writes last.
//
// A world without the tween module refuses tweens (an error in the log and
// a dead handle): AddMediaModules adds it.
#include <functional>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/tween/Ease.h"

namespace zapper {

struct TweenState;

class TweenHandle {
  public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoopPingPong();
    // Ends the tween where it is; nothing if it has ended.
    void Kill();
    // Still to move (waiting for its delay or moving).
    bool IsAlive() const;

  private:
    std::weak_ptr<TweenState> state_;
};

namespace Tween {
TweenHandle MoveLocal(Ref<GameObject> object, Vector3 to, float seconds);
// One axis of the local position; the other axes stay free for others to move.
TweenHandle MoveLocalX(Ref<GameObject> object, float to, float seconds);
TweenHandle MoveLocalY(Ref<GameObject> object, float to, float seconds);
TweenHandle MoveLocalZ(Ref<GameObject> object, float to, float seconds);
TweenHandle Scale(Ref<GameObject> object, Vector3 to, float seconds);
// The first IAlphaTarget component of the object; with none, the tween
// ends with a warning when it starts.
TweenHandle Alpha(Ref<GameObject> object, float to, float seconds);
// A float from `from` to `to`, given to `set` at each step; ends with `owner`.
TweenHandle Value(Ref<GameObject> owner, float from, float to, float seconds,
                  std::function<void(float)> set);
// Kills every tween of the object.
void KillAll(Ref<GameObject> object);
}  // namespace Tween

}  // namespace zapper
