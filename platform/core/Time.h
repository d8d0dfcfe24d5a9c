#pragma once
// The game clock. Scaled time stands still while timeScale is 0; unscaled
// time does not. All values in seconds.
#include <cstdint>

namespace zapper {

struct Clock {
    double time = 0;              // scaled time at the start of this frame
    double unscaledTime = 0;      // real time at the start of this frame
    double fixedTime = 0;         // scaled time of the current fixed step
    float deltaTime = 0;          // this frame, scaled and capped
    float unscaledDeltaTime = 0;  // this frame, capped
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 0.3333f;
    float timeScale = 1;
    double fixedAccumulator = 0;
    bool inFixedStep = false;
    bool inFrame = false;  // between World::Frame calls the last frame is over
    uint64_t frameCount = 0;
    int targetFrameRate = -1;  // -1: as fast as the front end likes
};

// Static view of the current world's clock, for game code.
namespace Time {
float deltaTime();  // fixedDeltaTime inside FixedUpdate
float unscaledDeltaTime();
float fixedDeltaTime();
float time();
float unscaledTime();
float timeScale();
void SetTimeScale(float scale);  // negative values are treated as 0
uint64_t frameCount();
}  // namespace Time

namespace Application {
int targetFrameRate();
void SetTargetFrameRate(int fps);
}  // namespace Application

}  // namespace zapper
