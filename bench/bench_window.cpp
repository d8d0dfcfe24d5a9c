// The window build, measured:
// - start to first presented frame: the game (loader scene) against a bare
//   SDL2 window with an OpenGL 3.3 context and one clear, each a fresh
//   process, alternated in the same run; the figure that matters is the
//   ratio of the medians.
// - a frame of "Level 1" at 540 × 960 and at a phone's 1080 × 1920 (game,
//   physics, canvas, draw, swap), offscreen on whatever OpenGL the machine
//   has (Mesa's software renderer here, on LP_NUM_THREADS=4 unless set):
//   median and 95th percentile, the wait for the picture after the frame's
//   calls (the raster work), draw calls, state changes, and heap
//   allocations a frame (every malloc and operator new in the process is counted);
//   at full scale and with the render scale chosen from frame times. With
//   ZAPPER_BENCH_REFERENCE=another/bench_window the full-scale raster time
//   is set beside that build's, measured in the same run.
//
// Without a display the processes use SDL's offscreen driver. Saves go to a
// temporary folder.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/FrontEnd.h"
#include "app/Window.h"
#include "platform/core/World.h"
#include "platform/render/RenderScale.h"
#include "platform/render/Renderer.h"
#include "tests/support/AllocationCounter.h"

extern char** environ;

namespace zapper {
namespace {

using testing::AllocationsMade;

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

// The processes' side --------------------------------------------------------

int BareFirstFrame() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                     960, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (!w || !SDL_GL_CreateContext(w)) return 1;
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(w);
    glFinish();
    std::printf("first-frame-ns %lld\n", NowNs());
    std::fflush(stdout);
    _exit(0);  // the figure is the start, not the tear-down
}

int GameFirstFrame() {
    Options o;  // the loader scene, 540 × 960, as scripts/run starts it
    std::string error;
    auto game = FrontEnd::Start(o, FrontEnd::Mode::Window, error);
    if (!game) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    game->Step(1.0 / 60.0);
    glFinish();
    long long scene = NowNs();
    // The steady clock is CLOCK_MONOTONIC here, as NowNs reads it.
    long long window = std::chrono::duration_cast<std::chrono::nanoseconds>(
                           game->window().firstPresent().time_since_epoch())
                           .count();
    std::printf("first-frame-ns %lld\nfirst-scene-frame-ns %lld\n", window, scene);
    std::fflush(stdout);
    _exit(0);
}

// The measuring side -----------------------------------------------------------

void PrepareEnvironment() {
    static bool done = false;
    if (done) return;
    done = true;
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (!(display && *display) && !(wayland && *wayland) && !std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Mesa's software renderer on four threads, as a phone has big cores,
    // unless the caller chose.
    setenv("LP_NUM_THREADS", "4", 0);
    char folder[] = "/tmp/zapper-bench-XXXXXX";
    if (mkdtemp(folder)) setenv("ZAPPER_DATA_DIR", folder, 1);
}

// Where steady play starts: a place to stop a debugger and watch what allocates.
[[gnu::noinline]] void SteadyPlayBegins() {
    asm volatile("");
}

// Seconds from spawning this program in `mode` to its first presented frame
// and, for the game, to its first frame of the scene (else -1).
double SpawnToFirstFrame(const char* mode, double* sceneFrame = nullptr) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char self[] = "/proc/self/exe";
    std::string m = mode;
    char* argv[] = {self, m.data(), nullptr};
    pid_t pid = 0;
    long long start = NowNs();
    int rc = posix_spawn(&pid, self, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return -1;
    }
    std::string text;
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    size_t at = text.find("first-frame-ns ");
    if (at == std::string::npos) return -1;
    if (sceneFrame) {
        size_t s = text.find("first-scene-frame-ns ");
        *sceneFrame =
            s == std::string::npos ? -1 : double(std::atoll(text.c_str() + s + 21) - start) * 1e-9;
    }
    return double(std::atoll(text.c_str() + at + 15) - start) * 1e-9;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    if (v.empty()) return 0;
    size_t i = std::min(v.size() - 1, size_t(p * double(v.size() - 1) + 0.5));
    return v[i];
}

void BM_StartToFirstFrame(benchmark::State& state) {
    PrepareEnvironment();
    std::vector<double> bare, game, scene;
    for (auto _ : state) {
        double sceneFrame = -1;
        double b = SpawnToFirstFrame("--bare-first-frame");
        double g = SpawnToFirstFrame("--game-first-frame", &sceneFrame);
        if (b < 0 || g < 0) {
            state.SkipWithError("a window could not be opened");
            return;
        }
        bare.push_back(b);
        game.push_back(g);
        scene.push_back(sceneFrame);
        state.SetIterationTime(g);
    }
    double mb = Median(bare), mg = Median(game), ms = Median(scene);
    state.counters["bare_ms"] = mb * 1e3;
    state.counters["game_ms"] = mg * 1e3;
    state.counters["ratio"] = mb > 0 ? mg / mb : 0;
    state.counters["scene_frame_ms"] = ms * 1e3;
    std::printf(
        "start to first presented frame: game %.1f ms, bare SDL2 + GL 3.3 + clear %.1f ms, "
        "ratio %.2f (aim <= 1.3); the game's first frame of its scene at %.1f ms "
        "against the bare window's %.1f ms (ratio %.2f, aim <= 2)\n",
        mg * 1e3, mb * 1e3, mb > 0 ? mg / mb : 0, ms * 1e3, mb * 1e3, mb > 0 ? ms / mb : 0);
}
BENCHMARK(BM_StartToFirstFrame)->Iterations(9)->UseManualTime()->Unit(benchmark::kMillisecond);

// The raster time of the benchmark whose name begins `benchmarkName` in another build of this
// program (ZAPPER_BENCH_REFERENCE names it, say one built from an older renderer), run now as a
// process of its own so both figures come from the same hour; -1 without one.
double ReferenceRasterMs(const std::string& benchmarkName) {
    const char* reference = std::getenv("ZAPPER_BENCH_REFERENCE");
    if (!reference || !*reference) return -1;
    std::string filter = "--benchmark_filter=^" + benchmarkName;
    // Without the variable, or the reference would ask for its own reference;
    // and with a data folder of its own, as this process holds its lock.
    std::string command = std::string("env -u ZAPPER_BENCH_REFERENCE -u ZAPPER_DATA_DIR '") +
                          reference + "' '" + filter + "' 2>/dev/null";
    FILE* out = popen(command.c_str(), "r");
    if (!out) return -1;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    pclose(out);
    size_t at = text.find("raster-ms ");
    return at == std::string::npos ? -1 : std::atof(text.c_str() + at + 10);
}

// A frame of "Level 1" at width × height, the render scale fixed at the
// third argument's per cent, or chosen from frame times (0).
void BM_LevelOneFrame(benchmark::State& state) {
    PrepareEnvironment();
    Options o;
    o.scene = "Level 1";
    o.width = int(state.range(0));
    o.height = int(state.range(1));
    const bool automatic = state.range(2) == 0;
    const float fixedScale = float(state.range(2)) / 100;
    std::string error;
    // Offscreen: a hidden window, no vsync, so the figure is the work alone.
    auto game = FrontEnd::Start(o, FrontEnd::Mode::Offscreen, error);
    if (!game) {
        state.SkipWithError(error.c_str());
        return;
    }
    RenderScale& scale = game->renderer().renderScale();
    if (automatic)
        scale.SetAutomatic({});
    else
        scale.SetFixed(fixedScale);
    // Steady play: the level has started, the beam and the look follow a
    // slow drag across the screen through SDL's own queue.
    for (int i = 0; i < 120; ++i) game->Step(1.0 / 60.0);
    glFinish();
    SteadyPlayBegins();
    std::vector<double> times, rasters, swaps;
    times.reserve(size_t(state.max_iterations));
    rasters.reserve(size_t(state.max_iterations));
    uint64_t allocations = 0;
    int framesAllocating = 0;  // none once warm, the auto-save frames included; shown if any
    double drawCalls = 0, stateChanges = 0, scales = 0;
    int frame = 0;
    for (auto _ : state) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = o.width * (200 + (frame % 120)) / 540;
        e.motion.y = o.height / 2;
        SDL_PushEvent(&e);
        const uint64_t before = AllocationsMade();
        long long t0 = NowNs();
        game->Step(1.0 / 60.0, false);
        long long t1 = NowNs();
        // The software renderer finishes the picture before the next frame;
        // the wait is the raster work the frame's draw calls queued.
        glFinish();
        long long tf = NowNs();
        game->window().Present();
        long long t2 = NowNs();
        swaps.push_back(double(t2 - tf) * 1e-9);
        const uint64_t made = AllocationsMade() - before;
        allocations += made;
        if (made > 0) ++framesAllocating;
        times.push_back(double(t2 - t0) * 1e-9);
        rasters.push_back(double(t2 - t1) * 1e-9);
        state.SetIterationTime(double(t2 - t0) * 1e-9);
        const RenderStats& s = game->renderer().stats();
        drawCalls += s.drawCalls;
        stateChanges += s.stateChanges;
        scales += double(s.sceneWidth) / o.width;
        ++frame;
    }
    const double median = Median(times), p95 = Percentile(times, 0.95);
    const double raster = Median(rasters), swap = Median(swaps);
    state.counters["median_ms"] = median * 1e3;
    state.counters["p95_ms"] = p95 * 1e3;
    state.counters["raster_ms"] = raster * 1e3;
    state.counters["scale"] = scales / frame;
    state.counters["draw_calls"] = drawCalls / frame;
    state.counters["state_changes"] = stateChanges / frame;
    state.counters["allocs_per_frame"] = double(allocations) / frame;
    state.counters["frames_allocating"] = framesAllocating;
    const char* threads = std::getenv("LP_NUM_THREADS");
    std::printf(
        "Level 1 frame at %dx%d (%s, LP_NUM_THREADS=%s), render scale %s (%.2f on average): "
        "median %.2f ms (%.0f fps; budget 16.7 ms), 95th percentile %.2f ms (%.0f fps); "
        "waiting for the picture (raster) %.2f ms a frame, of which the swap %.2f ms\n"
        "  %.1f draw calls (aim <= 80), %.1f state changes, %.2f heap allocations a frame, in %d "
        "of %d frames\n",
        o.width, o.height, game->window().rendererName().c_str(), threads ? threads : "unset",
        automatic ? "chosen from frame times" : "fixed", scales / frame, median * 1e3, 1 / median,
        p95 * 1e3, 1 / p95, raster * 1e3, swap * 1e3, drawCalls / frame, stateChanges / frame,
        double(allocations) / frame, framesAllocating, frame);
    std::printf("raster-ms %.3f\n", raster * 1e3);
    if (fixedScale == 1 && o.width == 1080) {
        const double reference =
            ReferenceRasterMs("BM_LevelOneFrame/w:" + std::to_string(o.width) +
                              "/h:" + std::to_string(o.height) + "/scale:100/");
        if (reference > 0)
            std::printf(
                "  raster at full scale %.2f ms against %.2f ms in the reference build "
                "($ZAPPER_BENCH_REFERENCE), same run: cut %.2f times (aim >= 1.5)\n",
                raster * 1e3, reference, reference / (raster * 1e3));
    }
    std::fflush(stdout);
}
BENCHMARK(BM_LevelOneFrame)
    ->ArgNames({"w", "h", "scale"})
    ->Args({540, 960, 100})
    ->Args({1080, 1920, 100})
    ->Args({1080, 1920, 50})
    ->Args({1080, 1920, 0})
    ->Iterations(600)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zapper

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-first-frame") == 0)
        return zapper::BareFirstFrame();
    if (argc > 1 && std::strcmp(argv[1], "--game-first-frame") == 0)
        return zapper::GameFirstFrame();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
