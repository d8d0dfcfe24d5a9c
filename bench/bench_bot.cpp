// The bot playing whole levels headless at the fixed frame time, on one core:
// simulated seconds per wall second for each kind of level (whole runs, and
// play alone without the level's load), the peak
// resident memory of one level in a process of its own, and the heap
// allocations per frame in steady play (counted by the allocation counter:
// malloc, calloc, realloc and operator new alike, every thread).
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "bot/LevelRun.h"
#include "platform/core/Log.h"
#include "tests/support/AllocationCounter.h"

namespace zapper {
namespace {

namespace fs = std::filesystem;

// A save still being written on the writer thread may race the removal;
// leftovers in the temporary folder are harmless.
void RemoveFolder(const fs::path& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// A plain level, one with fliers and a speaker, one with a summoner and
// speakers in four rooms, and a boss level.
struct Kind {
    const char* name;
    int level;
};
constexpr Kind kKinds[] = {{"plain", 2}, {"fliers_speaker", 30}, {"summoner", 150}, {"boss", 64}};

RunSetup Setup(int level, uint64_t seed) {
    static int count = 0;
    RunSetup s;
    s.level = level;
    s.seed = seed;
    s.dataDir = fs::temp_directory_path() /
                ("zapper-bench-bot-" + std::to_string(::getpid()) + "-" + std::to_string(++count));
    RemoveFolder(s.dataDir);
    fs::create_directories(s.dataDir);
    return s;
}

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

struct Quiet {
    Quiet() : id(Log::AddSink([](const LogEntry&) {})) {}
    ~Quiet() { Log::RemoveSink(id); }
    int id;
};

void BM_BotPlaysLevel(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(std::string(kind.name) + " (level " + std::to_string(kind.level) + ")");
    Quiet quiet;
    double simulated = 0, wall = 0, cpu = 0, playWall = 0, playCpu = 0;
    int won = 0, runs = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        RunSetup setup = Setup(kind.level, seed++);
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = CpuSeconds();
        auto run = std::make_unique<LevelRun>(setup);  // saves, world, loader, the level's load
        const auto playStart = std::chrono::steady_clock::now();
        const double playCpuStart = CpuSeconds();
        while (run->Frame()) {
        }
        const auto end = std::chrono::steady_clock::now();
        const double cpuEnd = CpuSeconds();
        const RunResult r = run->Finish();
        run.reset();
        wall += std::chrono::duration<double>(end - start).count();
        cpu += cpuEnd - cpuStart;
        playWall += std::chrono::duration<double>(end - playStart).count();
        playCpu += cpuEnd - playCpuStart;
        simulated += r.seconds;
        won += r.won;
        ++runs;
        RemoveFolder(setup.dataDir);
    }
    // Whole runs (the level's load included) and play alone, against the
    // wall clock and against the CPU time this thread got: on a shared
    // machine the CPU figures are what one core does.
    state.counters["x_real_time"] = simulated / wall;
    state.counters["x_real_time_cpu"] = simulated / cpu;
    state.counters["play_x_real_time"] = simulated / playWall;
    state.counters["play_x_real_time_cpu"] = simulated / playCpu;
    state.counters["simulated_s"] = simulated / runs;
    state.counters["won"] = double(won) / runs;
}
BENCHMARK(BM_BotPlaysLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5);

// One level from start to end in a child process: its peak resident set is
// the level's alone.
void BM_PeakMemoryOfOneLevel(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(std::string(kind.name) + " (level " + std::to_string(kind.level) + ")");
    long peakKiB = 0;
    for (auto _ : state) {
        RunSetup setup = Setup(kind.level, 1);
        const pid_t pid = fork();
        if (pid == 0) {
            Quiet quiet;
            PlayLevel(setup);
            _exit(0);
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        peakKiB = std::max(peakKiB, long(usage.ru_maxrss));
        RemoveFolder(setup.dataDir);
    }
    state.counters["peak_MiB"] = double(peakKiB) / 1024.0;
}
BENCHMARK(BM_PeakMemoryOfOneLevel)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

// Steady play: the bot aiming and tapping, robots walking, in the first
// room; frames 120 to 420 of the level (after Play, before the room is clear
// on the levels measured), counted by the allocation counter.
void BM_AllocationsPerFrame(benchmark::State& state) {
    const Kind& kind = kKinds[state.range(0)];
    state.SetLabel(std::string(kind.name) + " (level " + std::to_string(kind.level) + ")");
    Quiet quiet;
    double perFrame = 0, newPerFrame = 0;
    for (auto _ : state) {
        RunSetup setup = Setup(kind.level, 1);
        LevelRun run(setup);
        int frame = 0;
        for (; frame < 120 && run.Frame(); ++frame) {
        }
        const uint64_t before = testing::AllocationsMade();
        const uint64_t beforeNew = testing::AllocationsByOperatorNew();
        int counted = 0;
        for (; counted < 300 && run.Frame(); ++counted) {
        }
        perFrame = double(testing::AllocationsMade() - before) / std::max(counted, 1);
        newPerFrame =
            double(testing::AllocationsByOperatorNew() - beforeNew) / std::max(counted, 1);
        state.counters["frames"] = counted;
        run.Finish();
        RemoveFolder(setup.dataDir);
    }
    // Every allocator, and beside it the part a count of operator new alone sees.
    state.counters["allocations_per_frame"] = perFrame;
    state.counters["operator_new_per_frame"] = newPerFrame;
}
BENCHMARK(BM_AllocationsPerFrame)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace zapper
