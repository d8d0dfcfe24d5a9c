// Whole frames of the shipped levels, played headless as `zapper --headless
// --scene NAME` plays them (same engine set-up, seed 1, 1/60 s frames, no
// input: the robots walk at the player and the level is lost).
//
// - BM_SteadyFrame: heap allocations per frame (and the frame's cost) over
//   frames 600 to 1,800 of each level, after the start of play has built
//   what it needs. Counted by the allocation counter (malloc, calloc,
//   realloc and operator new alike, every thread); the aim is 0.
// - BM_LongRun: "Level 5" for 60,000 frames, with the cost of a frame and
//   the heap blocks and live objects held at the start and the end: a run
//   that keeps accumulating shows up as a rising cost or growing counts.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "core/Bootstrapper.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "tests/support/AllocationCounter.h"

namespace zapper {
namespace {

using testing::AllocationsMade;

constexpr double kFrame = 1.0 / 60;
const char* const kLevels[] = {"Level 1", "Level 3", "Level 5", "Level 8"};

uint64_t LiveBlocks() {
    return AllocationsMade() - testing::AllocationsFreed();
}

// A level started as the headless executable starts it; saves go to a
// folder of the bench's own.
std::unique_ptr<World> StartLevel(const std::string& scene) {
    static const bool dataDir = [] {
        auto dir = std::filesystem::temp_directory_path() / "zapper-bench-levels";
        std::filesystem::create_directories(dir);
        SetDataDirectory(dir.string());
        return true;
    }();
    (void)dataDir;
    Options options;
    options.headless = true;
    options.scene = scene;
    Random::InitState(options.seed);
    auto world = std::make_unique<World>(DefaultContentRoot());
    if (!ConfigureEngine(*world, options)) throw std::runtime_error("engine set-up failed");
    if (!world->LoadFirstScene(scene, &Bootstrapper::Execute))
        throw std::runtime_error("scene \"" + scene + "\" did not load");
    return world;
}

constexpr int kSteadyFrom = 600;
constexpr int kSteadyFrames = 1200;

void BM_SteadyFrame(benchmark::State& state) {
    const std::string scene = kLevels[state.range(0)];
    state.SetLabel(scene);
    std::unique_ptr<World> world = StartLevel(scene);
    world->RunFrames(kSteadyFrom, kFrame);
    const uint64_t before = AllocationsMade();
    int allocating = 0;
    for (auto _ : state) {
        const uint64_t start = AllocationsMade();
        world->Frame(kFrame);
        allocating += AllocationsMade() != start;
    }
    const double frames = double(state.iterations());
    state.counters["allocs_per_frame"] = double(AllocationsMade() - before) / frames;
    // None once warm, the timed auto-save's frames included; any are shown.
    state.counters["allocating_frames"] = allocating;
}
BENCHMARK(BM_SteadyFrame)
    ->DenseRange(0, 3)
    ->Iterations(kSteadyFrames)
    ->Unit(benchmark::kMicrosecond);

// Frame cost and heap blocks over three windows of a long run.
void BM_LongRun(benchmark::State& state) {
    constexpr int kFrames = 60000, kWindow = 2000;
    const int windows[] = {0, 20000, kFrames - kWindow};
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::unique_ptr<World> world = StartLevel("Level 5");
        double cost[3] = {0, 0, 0};
        uint64_t blocks[3] = {0, 0, 0};
        size_t objects[3] = {0, 0, 0};
        int frame = 0;
        for (int w = 0; w < 3; ++w) {
            world->RunFrames(windows[w] - frame, kFrame);
            auto t0 = Clock::now();
            world->RunFrames(kWindow, kFrame);
            cost[w] = std::chrono::duration<double>(Clock::now() - t0).count() / kWindow;
            blocks[w] = LiveBlocks();
            objects[w] = world->ObjectCount();
            frame = windows[w] + kWindow;
        }
        state.counters["start_us_per_frame"] = cost[0] * 1e6;
        state.counters["mid_us_per_frame"] = cost[1] * 1e6;
        state.counters["end_us_per_frame"] = cost[2] * 1e6;
        state.counters["start_heap_blocks"] = double(blocks[0]);
        state.counters["end_heap_blocks"] = double(blocks[2]);
        state.counters["start_objects"] = double(objects[0]);
        state.counters["end_objects"] = double(objects[2]);
    }
}
BENCHMARK(BM_LongRun)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zapper
