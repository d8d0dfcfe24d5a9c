#pragma once
// Keeps every running routine and resumes those whose wait is over. Each
// routine is owned by one component (see Component::StartCoroutine).
#include <memory>
#include <vector>

#include "platform/core/Routine.h"

namespace zapper {

class Component;
struct Clock;

// One per routine started; from the small blocks, as the frames are.
struct RoutineState : SmallBlockObject {
    Routine::Handle handle;
    Component* owner = nullptr;  // valid while the routine is alive
    WaitKind wait = WaitKind::None;
    double wakeTime = 0;         // for Seconds / SecondsRealtime
    int64_t waitFrame = 0;       // frame in which the wait began (-1: before the first)
    uint64_t waitFixedStep = 0;  // fixed step counter when the wait began
    bool running = false;
    bool finished = false;
    bool cancelRequested = false;  // stopped while running; ends when it next suspends
};

class RoutineScheduler {
  public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();

    void Start(Component& owner, Routine routine);
    void StopAll(Component& owner);
    // Resumes routines waiting for frames or seconds (the routine phase).
    void ResumeFrameWaits();
    // Resumes routines waiting for a fixed step.
    void ResumeFixedWaits();
    void OnFixedStepDone() { ++fixedSteps_; }
    size_t Count() const { return live_; }

    // Called from a suspending awaiter.
    void Suspend(RoutineState& state, WaitKind kind, double seconds);

  private:
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    template <class Due>
    void ResumeWhere(Due due);

    const Clock& clock_;
    std::vector<std::unique_ptr<RoutineState>> routines_;
    size_t live_ = 0;
    uint64_t fixedSteps_ = 0;
    int resuming_ = 0;  // re-entrancy depth; compaction waits for 0
};

}  // namespace zapper
