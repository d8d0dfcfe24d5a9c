#include "app/FrontEnd.h"

#include <chrono>
#include <cstdio>
#include <system_error>
#include <thread>
#include <vector>

#include "app/EngineSetup.h"
#include "app/ExitStatus.h"
#include "app/SdlHaptics.h"
#include "app/Window.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/InputModule.h"
#include "platform/render/FontTexture.h"
#include "platform/render/GlRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"
#include "platform/text/Font.h"
#include "ui/UiPictures.h"

namespace zapper {

std::unique_ptr<FrontEnd> FrontEnd::Start(const Options& options, Mode mode, std::string& error,
                                          bool* windowFailed) {
    if (windowFailed) *windowFailed = false;
    std::unique_ptr<FrontEnd> f(new FrontEnd());
    WindowOptions wo;
    wo.width = options.width;
    wo.height = options.height;
    wo.fullscreen = options.fullscreen && mode == Mode::Window;
    wo.offscreen = mode == Mode::Offscreen;
    wo.vsync = mode == Mode::Window;
    f->window_ = Window::Open(wo, error);
    if (!f->window_) {
        if (windowFailed) *windowFailed = true;
        return nullptr;
    }
#ifndef __EMSCRIPTEN__  // the browser build has no threads: the first frame paints them
    try {
        f->prepare_ = std::thread([] {
            // Pure work on data each process makes once, behind call_once and
            // locks: the world's own copies and the log stay the main thread's.
            if (std::shared_ptr<Font> font = Font::Prepare()) FontTexture(*font);
            UiPictures::PaintAll();
        });
    } catch (const std::system_error&) {
        // No thread to be had: the first frame paints them, as it used to.
    }
#endif
    // A person sees the window at once, in the sky's colour, while the
    // shaders build and the first scene loads.
    if (mode == Mode::Window) f->window_->PresentClear(0.19f, 0.30f, 0.47f);
    std::string glError;
#ifdef __EMSCRIPTEN__
    const bool es = true;  // WebGL2: GLSL ES 3.00
#else
    const bool es = false;
#endif
    auto gl = GlRenderBackend::Create(glError, es);
    if (!gl) {
        error = "no usable OpenGL 3.3 (" + glError + ")";
        if (windowFailed) *windowFailed = true;
        return nullptr;
    }
    f->gl_ = gl.get();
    if (mode == Mode::Window) f->haptics_ = std::make_unique<SdlHaptics>();

    f->logSink_ = AddStdoutLogSink();
    if (options.dataDir) SetDataDirectory(*options.dataDir);
    Random::InitState(options.seed);
    f->world_ =
        std::make_unique<World>(options.contentDir ? *options.contentDir : DefaultContentRoot());
    // Offscreen runs (render tests, benchmarks) keep the silent sound, as
    // screenshots and headless runs do.
    Options engineOptions = options;
    if (mode == Mode::Offscreen) engineOptions.headless = true;
    if (!ConfigureEngine(*f->world_, engineOptions)) {
        error = "the engine could not be set up (see above)";
        return nullptr;
    }
    // Last, so the modules that fill the screen list have done so when it draws.
    f->renderer_ = &f->world_->AddModule(std::make_unique<Renderer>(std::move(gl)));
    f->SyncScreenSize();
    f->ChooseRenderScale(options, mode);

    if (!StartFirstScene(*f->world_, options, error)) return nullptr;
    return f;
}

FrontEnd::~FrontEnd() {
    if (prepare_.joinable()) prepare_.join();
    // The world's assets free their GPU copies while the context still lives.
    world_.reset();
    haptics_.reset();
    window_.reset();
    if (logSink_ >= 0) Log::RemoveSink(logSink_);
}

void FrontEnd::SyncScreenSize() {
    window_->WindowSize(view_.windowWidth, view_.windowHeight);
    window_->DrawableSize(view_.drawableWidth, view_.drawableHeight);
    Screen::SetSurface(view_.drawableWidth, view_.drawableHeight);
    view_.playAreaLeft = Screen::playAreaLeft();
}

void FrontEnd::ChooseRenderScale(const Options& options, Mode mode) {
    RenderScale& scale = renderer_->renderScale();
    if (options.renderScale) {
        scale.SetFixed(*options.renderScale);
    } else if (mode == Mode::Offscreen) {
        scale.SetFixed(1);  // pictures are the same on every run
    } else {
        RenderScale::Limits limits;
        const double period = TargetFramePeriod();
        if (period > 0) limits.budget = period;
        scale.SetAutomatic(limits);
    }
}

bool FrontEnd::Step(double seconds, bool present) {
    // The time since the last frame began is what the player saw that frame take.
    const auto now = std::chrono::steady_clock::now();
    if (lastStep_ != std::chrono::steady_clock::time_point{})
        renderer_->renderScale().Measure(std::chrono::duration<double>(now - lastStep_).count());
    lastStep_ = now;
    PumpResult pumped = PumpSdlEvents(input_, view_, world_->GetModule<InputModule>());
    if (pumped.quit) return false;
    if (pumped.resized) SyncScreenSize();
    world_->Frame(seconds);
    ++frames_;
    if (present) window_->Present();
    return true;
}

double FrontEnd::TargetFramePeriod() const {
    int fps = world_->clock.targetFrameRate;
    return fps > 0 ? 1.0 / fps : 0.0;
}

void FrontEnd::ReadPixels(int& width, int& height, std::vector<unsigned char>& rgba) {
    width = view_.drawableWidth;
    height = view_.drawableHeight;
    rgba.resize(size_t(width) * size_t(height) * 4);
    gl_->ReadPixels(width, height, rgba.data());
}

namespace {
void SayNoWindow(const std::string& why) {
    std::fprintf(stderr,
                 "zapper: cannot open a window: %s; to play without one, run "
                 "zapper --headless (or scripts/run --headless)\n",
                 why.c_str());
}
}  // namespace

int RunWindow(const Options& options) {
    std::string error;
    // SDL2 before the data folder: without it the player's files stay as
    // they were, lock and leftovers too.
    if (!Window::LoadSdl(error)) {
        SayNoWindow(error);
        return kExitCannotStart;
    }
    const std::optional<DataFolderLock> lock = ClaimDataFolder(options, error);
    if (!lock) {
        std::fprintf(stderr, "zapper: cannot start: %s\n", error.c_str());
        return kExitCannotStart;
    }
    bool windowFailed = false;
    auto game = FrontEnd::Start(options, FrontEnd::Mode::Window, error, &windowFailed);
    if (!game) {
        if (windowFailed)
            SayNoWindow(error);
        else
            std::fprintf(stderr, "zapper: cannot start: %s\n", error.c_str());
        return kExitCannotStart;
    }
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto deadline = last;
    double dt = 1.0 / 60.0;  // the first frame's
    while (!options.framesGiven || game->frames() < options.frames) {
        if (!game->Step(dt)) break;
        // Sleep to the next frame's start at the target rate; vsync, when
        // the driver gives it, has already held the swap to the display's
        // rate. A frame that ran late starts the schedule again, rather than
        // rushing to catch up.
        double period = game->TargetFramePeriod();
        if (period > 0) {
            deadline +=
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
            auto now = Clock::now();
            if (deadline > now)
                std::this_thread::sleep_until(deadline);
            else if (now - deadline > std::chrono::duration<double>(period))
                deadline = now;
        }
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    // The analytics writer's last events go in while the data folder is
    // still ours, and what cannot be written is said.
    Analytics::Close();
    return kExitOk;
}

}  // namespace zapper
