/*
 * Turns queued events into the input state of one frame. The Queue methods file each event under a
 * future frame number; BeginFrame clears the previous frame's edges and movement, then passes the
 * events now due to Apply in order. Apply updates the buttons, pointer and touches, and lets one
 * primary finger also drive the pointer and button 0. touches_ and touchChanged_ run in parallel,
 * so an entry has to be added to or erased from both together.
 */
#include "platform/input/InputModule.h"

#include <algorithm>

#include "platform/core/World.h"

namespace zapper {

void InputModule::Queue(const Event& e, int frameDelay) {
    // The earliest target is the next frame, and negative delays count as 0: with frame_ at 5, a
    // delay of 2 gives frame 8.
    uint64_t at = frame_ + 1 + uint64_t(std::max(frameDelay, 0));
    // Kept sorted by frame; events for the same frame stay in queue order.
    auto it = std::upper_bound(queue_.begin(), queue_.end(), at,
                               [](uint64_t f, const auto& entry) { return f < entry.first; });
    queue_.insert(it, {at, e});
}

void InputModule::QueueMouseMove(Vector2 p, int d) {
    Queue({EventType::MouseMove, 0, p}, d);
}
void InputModule::QueueMouseDown(int b, int d) {
    // Carries the pointer position at queueing time, but Apply does not read the position of
    // button events: a press lands wherever the pointer is by then.
    Queue({EventType::MouseDown, b, pointer_}, d);
}
void InputModule::QueueMouseUp(int b, int d) {
    Queue({EventType::MouseUp, b, pointer_}, d);
}
void InputModule::QueueTouchDown(int id, Vector2 p, int d) {
    Queue({EventType::TouchDown, id, p}, d);
}
void InputModule::QueueTouchMove(int id, Vector2 p, int d) {
    Queue({EventType::TouchMove, id, p}, d);
}
void InputModule::QueueTouchUp(int id, Vector2 p, int d) {
    Queue({EventType::TouchUp, id, p}, d);
}
void InputModule::QueueTouchCancel(int id, int d) {
    Queue({EventType::TouchCancel, id, {}}, d);
}

// Called while frame_ is 10, this moves in frame 11, presses in 12 and releases in 13, so the
// movement is over before the press.
void InputModule::QueueTap(Vector2 position) {
    QueueMouseMove(position, 0);
    QueueMouseDown(0, 1);
    QueueMouseUp(0, 2);
}

size_t InputModule::PendingEventCount() const {
    return queue_.size();
}

void InputModule::BeginFrame(World& world) {
    ++frame_;
    claimed_ = false;
    // Last frame's edges and movement are over; ended touches leave.
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    pointerDelta_ = {};
    // The index advances only when the touch stays, because an erase shifts the next one into
    // place i.
    for (size_t i = 0; i < touches_.size();) {
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + long(i));
            touchChanged_.erase(touchChanged_.begin() + long(i));
            continue;
        }
        touches_[i].phase = TouchPhase::Stationary;
        touches_[i].deltaPosition = {};
        ++i;
    }
    float now = float(world.clock.unscaledTime);
    // Applied events leave the front in one erase: the vector keeps its
    // capacity, so a frame of pointer moves allocates nothing.
    size_t due = 0;
    while (due < queue_.size() && queue_[due].first <= frame_) ++due;
    // Apply never touches queue_, so the indices hold until the erase below.
    for (size_t i = 0; i < due; ++i) Apply(queue_[i].second, now);
    queue_.erase(queue_.begin(), queue_.begin() + long(due));
}

Touch* InputModule::FindTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// With counts false the pointer jumps without adding to this frame's delta, so a new finger
// landing far away does not read as a drag.
void InputModule::MovePointer(Vector2 to, bool counts) {
    if (counts) pointerDelta_ = pointerDelta_ + (to - pointer_);
    pointer_ = to;
}

void InputModule::Apply(const Event& e, float now) {
    auto stamp = [&](Touch& t) {
        // The index comes from the address, so t must be an element of touches_ and not a copy.
        size_t i = size_t(&t - touches_.data());
        t.deltaTime = now - touchChanged_[i];
        touchChanged_[i] = now;
    };
    switch (e.type) {
        case EventType::MouseMove:
            MovePointer(e.position, true);
            break;
        case EventType::MouseDown:
            // A press of a button already held is ignored, so it gives no second down edge.
            if (e.id >= 0 && e.id < kButtons && !held_[e.id]) held_[e.id] = down_[e.id] = true;
            break;
        case EventType::MouseUp:
            if (e.id >= 0 && e.id < kButtons && held_[e.id]) {
                held_[e.id] = false;
                up_[e.id] = true;
                // The mouse has released the button, so lifting the finger later must not release
                // it again.
                if (e.id == 0) touchPressed_ = false;
            }
            break;
        case EventType::TouchDown: {
            if (FindTouch(e.id)) break;  // already down
            touches_.push_back({e.id, e.position, {}, 0, 1, TouchPhase::Began});
            touchChanged_.push_back(now);
            if (primaryFinger_ < 0) {
                // The first finger becomes the main pointer: it jumps there
                // without counting as movement, and presses button 0.
                primaryFinger_ = e.id;
                MovePointer(e.position, false);
                // If the mouse already holds button 0, the finger moves the pointer but adds no
                // press, and touchPressed_ stays false so that its end leaves the button held.
                if (!held_[0]) {
                    held_[0] = down_[0] = true;
                    touchPressed_ = true;
                }
            }
            break;
        }
        case EventType::TouchMove: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            Vector2 d = e.position - t->position;
            if (d.x == 0 && d.y == 0) break;
            // Moves within one frame add up: 3 pixels and then 4 give a delta of 7.
            t->deltaPosition = t->deltaPosition + d;
            t->position = e.position;
            // A touch that moves in its first frame keeps Began, so readers do not miss its start.
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
            stamp(*t);
            if (e.id == primaryFinger_) MovePointer(e.position, true);
            break;
        }
        case EventType::TouchUp:
        case EventType::TouchCancel: {
            Touch* t = FindTouch(e.id);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) break;
            bool up = e.type == EventType::TouchUp;
            // Only a lift carries a position; a cancelled touch stays at its last known place.
            if (up) {
                t->deltaPosition = t->deltaPosition + (e.position - t->position);
                t->position = e.position;
            }
            t->phase = up ? TouchPhase::Ended : TouchPhase::Canceled;
            stamp(*t);
            if (e.id == primaryFinger_) {
                if (up) MovePointer(e.position, true);
                primaryFinger_ = -1;
                if (touchPressed_ && held_[0]) {
                    held_[0] = false;
                    up_[0] = true;
                }
                touchPressed_ = false;
            }
            break;
        }
    }
}

}  // namespace zapper
