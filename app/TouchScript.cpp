/*
 * Sorts scripted touches by due frame once, then hands them to the input module through a cursor
 * that only moves forward, so no step is queued twice.
 */
#include "app/TouchScript.h"

#include <algorithm>

#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/render/Screen.h"

namespace zapper {

namespace {
constexpr int kFinger = 1;
}  // namespace

TouchScript::TouchScript(std::vector<TouchStep> steps) : steps_(std::move(steps)) {
    std::stable_sort(steps_.begin(), steps_.end(), [](const TouchStep& a, const TouchStep& b) {
        return a.afterFrames < b.afterFrames;
    });
}

void TouchScript::QueueDue(int framesRun, World& world) {
    InputModule* input = world.GetModule<InputModule>();
    // Leaves the cursor alone, so due steps wait for a later call.
    if (!input) return;
    // Catches up after skipped counts: with steps at 2, 5 and 9, a first call at 6 queues two and
    // stops at 9.
    for (; next_ < steps_.size() && steps_[next_].afterFrames <= framesRun; ++next_) {
        const TouchStep& s = steps_[next_];
        // Script positions are on the whole surface; the game's on its play area.
        const Vector2 at{float(s.x - Screen::playAreaLeft()), float(Screen::height() - s.y)};
        switch (s.phase) {
            case TouchStep::Phase::Down:
                input->QueueTouchDown(kFinger, at);
                break;
            case TouchStep::Phase::Move:
                input->QueueTouchMove(kFinger, at);
                break;
            case TouchStep::Phase::Up:
                input->QueueTouchUp(kFinger, at);
                break;
        }
    }
}

}  // namespace zapper
