/*
 * Drives each coroutine from its first step to its end. Start takes over the frame and runs it at
 * once; every co_await comes back through SuspendRoutine to Suspend, which notes the wait, and the
 * two passes at the end resume what is due. A routine sits in the scheduler's owning list and in
 * its component's list of plain pointers. Finish drops it from the second at once, while the first
 * keeps the finished state until a pass compacts it.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"

namespace zapper {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void SuspendRoutine(Routine::Handle h, WaitKind kind, double seconds) {
    RoutineState* state = h.promise().state;
    assert(state && "a routine waits only once started with StartCoroutine");
    World::Current().routines().Suspend(*state, kind, seconds);
}

RoutineScheduler::~RoutineScheduler() {
    for (auto& st : routines_)
        if (!st->finished) st->handle.destroy();
}

void RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    auto state = std::make_unique<RoutineState>();
    state->handle = h;
    state->owner = &owner;
    // Must be set before Resume: the first co_await finds its state through the promise.
    h.promise().state = state.get();
    RoutineState& st = *state;
    owner.routines_.push_back(&st);
    routines_.push_back(std::move(state));
    ++live_;
    Resume(st);
}

void RoutineScheduler::Suspend(RoutineState& st, WaitKind kind, double seconds) {
    st.wait = kind;
    st.waitFixedStep = fixedSteps_;
    // Waiting starts at the end of the frame that started it. Between frames
    // (set-up code, tests) the last frame is over: the wait starts now.
    const bool inFrame = clock_.inFrame;
    // During frame 10 this stores 10, so frame 11 is the first to pass the check in
    // ResumeFrameWaits; between frames it stores 9, and a pass at count 10 already accepts it.
    st.waitFrame = int64_t(clock_.frameCount) - (inFrame ? 0 : 1);
    if (kind == WaitKind::Seconds)
        st.wakeTime = clock_.time + (inFrame ? clock_.deltaTime : 0) + seconds;
    if (kind == WaitKind::SecondsRealtime)
        st.wakeTime = clock_.unscaledTime + (inFrame ? clock_.unscaledDeltaTime : 0) + seconds;
}

void RoutineScheduler::Resume(RoutineState& st) {
    ++resuming_;
    st.running = true;
    st.wait = WaitKind::None;
    st.handle.resume();
    st.running = false;
    --resuming_;
    if (st.handle.done()) {
        // Copied out first, because Finish destroys the frame that holds the promise.
        std::exception_ptr error = st.handle.promise().error;
        Finish(st);
        if (error) std::rethrow_exception(error);
    } else if (st.cancelRequested) {
        Finish(st);
    }
}

void RoutineScheduler::Finish(RoutineState& st) {
    if (st.finished) return;
    st.finished = true;
    st.handle.destroy();
    if (st.owner) std::erase(st.owner->routines_, &st);
    st.owner = nullptr;
    --live_;
}

void RoutineScheduler::StopAll(Component& owner) {
    // A copy, since Finish erases from owner.routines_ while this loop runs.
    auto list = owner.routines_;
    for (RoutineState* st : list) {
        // A frame cannot be destroyed while its own code is executing; Resume finishes it once
        // control returns.
        if (st->running)
            st->cancelRequested = true;
        else
            Finish(*st);
    }
}

template <class Due>
void RoutineScheduler::ResumeWhere(Due due) {
    // Routines started during this pass began this frame; they wait their turn.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        // The state is reached through its unique_ptr, so st stays valid when a resumed routine
        // starts another and routines_ reallocates.
        RoutineState& st = *routines_[i];
        if (!st.finished && !st.running && due(st)) Resume(st);
    }
    // Runs once more than half are finished (3 live of 7), and only outside any Resume, as erasing
    // would shift the indices an outer pass is using.
    if (resuming_ == 0 && live_ * 2 < routines_.size())
        std::erase_if(routines_, [](const auto& st) { return st->finished; });
}

void RoutineScheduler::ResumeFrameWaits() {
    const int64_t frame = int64_t(clock_.frameCount);
    const double end = clock_.time + clock_.deltaTime;
    const double endReal = clock_.unscaledTime + clock_.unscaledDeltaTime;
    // A little slack keeps sums of frame times from missing a wake by one frame.
    constexpr double kSlack = 1e-9;
    ResumeWhere([&](const RoutineState& st) {
        if (st.waitFrame >= frame) return false;
        switch (st.wait) {
            case WaitKind::Frame:
                return true;
            case WaitKind::Seconds:
                return end + kSlack >= st.wakeTime;
            case WaitKind::SecondsRealtime:
                return endReal + kSlack >= st.wakeTime;
            default:
                return false;
        }
    });
}

void RoutineScheduler::ResumeFixedWaits() {
    const uint64_t step = fixedSteps_;
    ResumeWhere([&](const RoutineState& st) {
        return st.wait == WaitKind::FixedStep && st.waitFixedStep < step;
    });
}

}  // namespace zapper
