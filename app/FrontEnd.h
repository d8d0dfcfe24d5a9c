#pragma once
// The window front end: the window, the world with its renderer, and one
// frame per call, so a desktop loop, a browser's per-frame callback or a
// test can all drive it the same way.
//
//   std::string error;
//   auto game = FrontEnd::Start(options, FrontEnd::Mode::Window, error);
//   while (game && game->Step(secondsSinceLastStep)) PaceToTargetFrameRate();
//
// Step pumps SDL's events into the input module (SdlInput.h), keeps the
// screen size in step with the window, runs World::Frame once and presents.
//
// The 3D scene's render scale (platform/render/RenderScale.h): in a window it
// is chosen from the time between one Step and the next, against the game's
// target frame period; offscreen (screenshots, render tests) it is fixed at
// full scale. Either can be changed through renderer().renderScale(), or
// with Options::renderScale.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/SdlInput.h"

namespace zapper {

class World;
class Window;
class GlRenderBackend;
class Renderer;
class SdlHaptics;

class FrontEnd {
  public:
    enum class Mode {
        Window,     // a window a person plays in
        Offscreen,  // nothing shown: screenshots, render tests, benchmarks
    };

    // Null, with one line saying why in `error`, when the window, OpenGL
    // or the first scene cannot be had. `windowFailed` tells which.
    static std::unique_ptr<FrontEnd> Start(const Options& options, Mode mode, std::string& error,
                                           bool* windowFailed = nullptr);
    ~FrontEnd();

    // One frame of `seconds`; false once the window has been closed (the
    // frame is then not run).
    bool Step(double seconds, bool present = true);

    // Seconds a frame should take at the game's target frame rate; 0 when
    // the game sets none.
    double TargetFramePeriod() const;

    World& world() { return *world_; }
    Window& window() { return *window_; }
    Renderer& renderer() { return *renderer_; }
    int frames() const { return frames_; }

    // The picture of the last frame, RGBA rows from the top (before Present).
    void ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba);

  private:
    FrontEnd() = default;
    void SyncScreenSize();
    void ChooseRenderScale(const Options& options, Mode mode);

    std::unique_ptr<Window> window_;
    std::unique_ptr<SdlHaptics> haptics_;
    std::unique_ptr<World> world_;
    GlRenderBackend* gl_ = nullptr;  // owned by renderer_
    Renderer* renderer_ = nullptr;   // owned by world_
    SdlInput input_;
    SdlInputView view_;
    int logSink_ = -1;
    int frames_ = 0;
    std::chrono::steady_clock::time_point lastStep_{};
};

// Plays in a window until it is closed (or, with --frames, for that many
// frames), paced to the game's target frame rate. Returns the exit status.
int RunWindow(const Options& options);

}  // namespace zapper
