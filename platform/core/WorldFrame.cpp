// The world's frame: its phases in order, the fixed steps and the
// Start, Update and LateUpdate passes.
#include "platform/core/World.h"

#include <algorithm>

namespace zapper {

// The frame. Each phase runs to its end before the next begins.
// Modules are walked by index: a phase may add a module (the asset store
// joins a world on first use).
void World::Frame(double realDeltaTime) {
    float capped = float(std::min(std::max(realDeltaTime, 0.0), double(clock.maximumDeltaTime)));
    clock.unscaledDeltaTime = capped;
    clock.deltaTime = capped * clock.timeScale;
    clock.inFrame = true;

    // 1. Input events of this frame.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->BeginFrame(*this);

    // 2. Fixed steps: FixedUpdate, physics, trigger then collision messages,
    //    then routines waiting for a fixed step; as many as the accumulator holds.
    FixedSteps();

    // 3. Taps on colliders.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Taps(*this);

    // 4. Start for components that have not started.
    FlushStarts();

    // 5. Update.
    RunStep(updateList_, &Component::Update);

    // 6. Timed routines waiting for a frame or for seconds.
    routines_.ResumeFrameWaits();

    // 7. Tweens and animation, then LateUpdate.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->Animate(*this, clock.deltaTime);
    FlushStarts();
    RunStep(lateList_, &Component::LateUpdate);

    // 8. Destroy sweep: marked objects and timed destroys that came due.
    Sweep();

    // 9. A requested scene load replaces the scene.
    if (requestedScene_) {
        std::string name = std::move(*requestedScene_);
        requestedScene_.reset();
        LoadSceneNow(name, {});
    }

    // 10. Render and audio.
    for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->EndFrame(*this);

    clock.time += clock.deltaTime;
    clock.unscaledTime += clock.unscaledDeltaTime;
    ++clock.frameCount;
    clock.inFrame = false;
}

void World::RunFrames(int count, double frameTime) {
    for (int i = 0; i < count; ++i) Frame(frameTime);
}

void World::FixedSteps() {
    FlushStarts();
    clock.fixedAccumulator += double(clock.unscaledDeltaTime) * clock.timeScale;
    const double step = clock.fixedDeltaTime;
    // The slack absorbs rounding in sums of frame times (1/60 s frames, 0.02 s steps).
    while (step > 0 && clock.fixedAccumulator + 1e-9 >= step) {
        clock.fixedAccumulator -= step;
        clock.inFixedStep = true;
        RunStep(fixedList_, &Component::FixedUpdate);
        for (size_t i = 0; i < modules_.size(); ++i) modules_[i]->FixedStep(*this, float(step));
        routines_.OnFixedStepDone();
        routines_.ResumeFixedWaits();
        clock.fixedTime += step;
        clock.inFixedStep = false;
        FlushStarts();
    }
}

void World::RunStep(std::vector<Component*>& list, void (Component::*step)()) {
    // Components added during the pass wait for the next frame; removed ones
    // are null until the sweep compacts the list.
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->started_ && c->enabled_ && c->gameObject_->activeInHierarchy_) (c->*step)();
    }
}

void World::FlushStarts() {
    // Start may create components that start in the same flush.
    for (int round = 0; !pendingStarts_.empty() && round < 64; ++round) {
        // The two lists trade places, keeping both their capacities.
        std::vector<Component*>& batch = startBatch_;
        batch.clear();
        batch.swap(pendingStarts_);
        for (Component* c : batch) {
            if (!c->startPending_) continue;
            c->startPending_ = false;
            if (c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy_) continue;
            c->started_ = true;
            c->Start();
        }
    }
}

}  // namespace zapper
