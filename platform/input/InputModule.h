#pragma once
// The input engine module: keeps this frame's input state (see Input.h) and
// the queue of input events. Everything that feeds input queues events here:
// the window front end, tests and the bot player, so they drive the game
// exactly as a person would. Queued events apply at the start of the next
// frame (BeginFrame), `frameDelay` frames later when asked, in queue order.
//
// A tap needs two frames: one where the button (or finger) goes down, and a
// later one where it comes up. Move the pointer to a place in an earlier
// frame than the press if the move should not count as a drag.
#include <cstdint>
#include <vector>

#include "platform/core/EngineModule.h"
#include "platform/input/Input.h"

namespace zapper {

class InputModule final : public EngineModule {
  public:
    static constexpr int kButtons = 3;

    enum class EventType {
        MouseMove,
        MouseDown,
        MouseUp,
        TouchDown,
        TouchMove,
        TouchUp,
        TouchCancel
    };
    struct Event {
        EventType type = EventType::MouseMove;
        int id = 0;        // mouse button or finger id
        Vector2 position;  // pixels, bottom-left origin
    };

    void BeginFrame(World& world) override;

    // Injection --------------------------------------------------------------
    void Queue(const Event& e, int frameDelay = 0);
    void QueueMouseMove(Vector2 position, int frameDelay = 0);
    void QueueMouseDown(int button = 0, int frameDelay = 0);
    void QueueMouseUp(int button = 0, int frameDelay = 0);
    void QueueTouchDown(int fingerId, Vector2 position, int frameDelay = 0);
    void QueueTouchMove(int fingerId, Vector2 position, int frameDelay = 0);
    void QueueTouchUp(int fingerId, Vector2 position, int frameDelay = 0);
    void QueueTouchCancel(int fingerId, int frameDelay = 0);
    // Pointer to `position` at the next frame, press the frame after, release
    // the frame after that: a tap that does not drag.
    void QueueTap(Vector2 position);
    size_t PendingEventCount() const;

    // State of this frame ------------------------------------------------------
    bool button(int b) const { return !claimed_ && b >= 0 && b < kButtons && held_[b]; }
    bool buttonDown(int b) const { return !claimed_ && b >= 0 && b < kButtons && down_[b]; }
    bool buttonUp(int b) const { return !claimed_ && b >= 0 && b < kButtons && up_[b]; }
    Vector2 pointerPosition() const { return pointer_; }
    Vector2 pointerDelta() const { return claimed_ ? Vector2{} : pointerDelta_; }
    const std::vector<Touch>& touches() const { return claimed_ ? noTouches_ : touches_; }

    // Something drawn over everything (a full-screen advert) takes this
    // frame's pointer and touches: until the next frame's BeginFrame, the
    // interface, the world and the game see no buttons, no movement and no
    // touches. The module calling it reads what it needs first.
    void ClaimThisFrame() { claimed_ = true; }
    uint64_t frame() const { return frame_; }

  private:
    void Apply(const Event& e, float now);
    Touch* FindTouch(int fingerId);
    void MovePointer(Vector2 to, bool counts);

    std::vector<std::pair<uint64_t, Event>> queue_;  // (frame to apply at, event), sorted
    uint64_t frame_ = 0;                             // BeginFrame calls so far
    bool held_[kButtons] = {}, down_[kButtons] = {}, up_[kButtons] = {};
    Vector2 pointer_;
    Vector2 pointerDelta_;
    std::vector<Touch> touches_;
    std::vector<float> touchChanged_;  // time each touch last changed, parallel to touches_
    int primaryFinger_ = -1;           // the finger that drives the main pointer, or -1
    bool touchPressed_ = false;        // button 0 is held because of the primary finger
    bool claimed_ = false;
    std::vector<Touch> noTouches_;
};

}  // namespace zapper
