#pragma once
// Timed routines as C++20 coroutines.
//
//   Routine TvNormal::Attack() {
//       co_await WaitForSeconds(1.0f);   // scaled time
//       if (!target) co_return;          // check handles after every wait
//       ...
//   }
//   StartCoroutine(Attack());
//
// A routine is owned by the component that started it (see
// Component::StartCoroutine); the world's scheduler resumes it.
#include <exception>

#include "platform/core/Coroutines.h"
#include "platform/core/SmallBlocks.h"

namespace zapper {

enum class WaitKind { None, Seconds, SecondsRealtime, Frame, FixedStep };

struct RoutineState;

class Routine {
  public:
    // Robots and effects start routines all through play: their frames
    // come from the small blocks (the promise's operator new is the frame's).
    struct promise_type : SmallBlockObject {
        RoutineState* state = nullptr;  // set once the scheduler adopts it
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Gives up ownership of the coroutine frame to the scheduler.
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

  private:
    Handle handle_;
};

// Records what the routine waits for; defined with the scheduler.
void SuspendRoutine(Routine::Handle h, WaitKind kind, double seconds);

struct RoutineAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { SuspendRoutine(h, kind, seconds); }
    void await_resume() const noexcept {}
};

// Resumes in the first frame after `seconds` of scaled time have passed,
// counted from the end of the frame that started the wait.
inline RoutineAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::Seconds, seconds};
}
// As WaitForSeconds, on the unscaled clock (goes on while the time scale is 0).
inline RoutineAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::SecondsRealtime, seconds};
}
// Resumes in the next frame's routine phase.
inline RoutineAwaiter NextFrame() {
    return {WaitKind::Frame, 0};
}
// Resumes after the next fixed step's contact messages.
inline RoutineAwaiter WaitForFixedUpdate() {
    return {WaitKind::FixedStep, 0};
}

}  // namespace zapper
