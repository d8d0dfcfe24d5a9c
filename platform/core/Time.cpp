/*
 * Gives game code the current world's clock, looked up afresh on each call, so a world must exist.
 * While inFixedStep is set, deltaTime and time answer with the fixed step's values, so the same
 * code works in both kinds of step.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace zapper {

namespace Time {
float deltaTime() {
    const Clock& c = World::Current().clock;
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float unscaledDeltaTime() {
    return World::Current().clock.unscaledDeltaTime;
}
float fixedDeltaTime() {
    return World::Current().clock.fixedDeltaTime;
}
float time() {
    const Clock& c = World::Current().clock;
    return float(c.inFixedStep ? c.fixedTime : c.time);
}
float unscaledTime() {
    return float(World::Current().clock.unscaledTime);
}
float timeScale() {
    return World::Current().clock.timeScale;
}
void SetTimeScale(float scale) {
    // NaN fails the comparison as well, so it too is stored as 0.
    World::Current().clock.timeScale = scale > 0 ? scale : 0;
}
uint64_t frameCount() {
    return World::Current().clock.frameCount;
}
}  // namespace Time

namespace Application {
int targetFrameRate() {
    return World::Current().clock.targetFrameRate;
}
void SetTargetFrameRate(int fps) {
    World::Current().clock.targetFrameRate = fps;
}
}  // namespace Application

}  // namespace zapper
