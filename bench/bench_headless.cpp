// What a run nobody watches costs, each figure beside its reference:
// - BM_Reachability: the frame's question about the network, answered from
//   the kept value, against listing the interfaces (what each frame paid
//   before a watcher thread kept the answer).
// - BM_InterfaceFrame: a frame of the bot's play (frames 120 to 420 of a
//   level) without the screen's draw list, as headless runs play, against
//   the same frames filling it as a run that draws does.
// - BM_HeadlessStart: CPU time of `zapper --headless --frames 0` (the
//   loader scene, and "Level 1"), in fresh processes, against `zapper --help`
//   in the same run: the cost of starting the executable at all (loading its
//   libraries) before the game does anything.
// - BM_HeadlessLevel: `zapper --headless --scene NAME --frames 20000`,
//   simulated time over the child's CPU time and over the wall clock; the
//   aim is 1,000 times real time.
// Children write their saves to a temporary folder of their own.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bot/LevelRun.h"
#include "platform/core/Log.h"
#include "platform/services/Device.h"

extern char** environ;

namespace zapper {
namespace {

namespace fs = std::filesystem;

struct Quiet {
    Quiet() : id(Log::AddSink([](const LogEntry&) {})) {}
    ~Quiet() { Log::RemoveSink(id); }
    int id;
};

void BM_Reachability(benchmark::State& state) {
    Device::SetReachabilityOverride(std::nullopt);
    (void)Device::InternetReachability();  // the first answer, asked inline
    constexpr int kQuestions = 2000;
    double keptNs = 0, systemNs = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kQuestions; ++i)
            benchmark::DoNotOptimize(Device::InternetReachability());
        auto mid = std::chrono::steady_clock::now();
        for (int i = 0; i < kQuestions; ++i) {
            ifaddrs* list = nullptr;
            if (getifaddrs(&list) == 0) freeifaddrs(list);
            benchmark::DoNotOptimize(list);
        }
        auto end = std::chrono::steady_clock::now();
        keptNs += std::chrono::duration<double, std::nano>(mid - start).count();
        systemNs += std::chrono::duration<double, std::nano>(end - mid).count();
    }
    const double questions = double(kQuestions) * double(state.iterations());
    state.counters["kept_ns"] = keptNs / questions;
    state.counters["listing_ns"] = systemNs / questions;
    state.counters["ratio"] = systemNs / std::max(keptNs, 1.0);
}
BENCHMARK(BM_Reachability)->Iterations(5)->Unit(benchmark::kMillisecond);

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Microseconds of CPU per frame over frames 120 to 420 of `level`.
double FrameMicros(int level, bool drawList) {
    const fs::path dir =
        fs::temp_directory_path() / ("zapper-bench-headless-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    RunSetup setup;
    setup.level = level;
    setup.dataDir = dir;
    setup.syncWrites = false;
    setup.drawList = drawList;
    double micros = 0;
    {
        LevelRun run(setup);
        for (int f = 0; f < 120 && run.Frame(); ++f) {
        }
        const double start = ThreadCpuSeconds();
        int frames = 0;
        for (; frames < 300 && run.Frame(); ++frames) {
        }
        micros = (ThreadCpuSeconds() - start) * 1e6 / std::max(frames, 1);
        run.Finish();
    }
    fs::remove_all(dir, ec);
    return micros;
}

void BM_InterfaceFrame(benchmark::State& state) {
    const int level = int(state.range(0));
    state.SetLabel("level " + std::to_string(level));
    Quiet quiet;
    std::vector<double> without, with;
    for (auto _ : state) {
        without.push_back(FrameMicros(level, false));
        with.push_back(FrameMicros(level, true));
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    state.counters["frame_us"] = median(without);
    state.counters["frame_us_drawing"] = median(with);
}
BENCHMARK(BM_InterfaceFrame)
    ->Arg(1)
    ->Arg(30)
    ->Arg(150)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

struct ChildTimes {
    double cpu = 0, wall = 0;
};

// Runs the executable with `args` and returns its CPU (user + system) and
// wall seconds; its output goes nowhere.
ChildTimes RunZapper(const std::vector<std::string>& args) {
    std::vector<std::string> all = {ZAPPER_EXE};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    ChildTimes t;
    if (posix_spawn(&pid, ZAPPER_EXE, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        t.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    }
    t.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    return t;
}

std::string DataDir() {
    const fs::path dir =
        fs::temp_directory_path() / ("zapper-bench-headless-child-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir.string();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

const char* const kStartScenes[] = {"Load", "Level 1"};

void BM_HeadlessStart(benchmark::State& state) {
    const std::string scene = kStartScenes[state.range(0)];
    state.SetLabel(scene);
    const std::string data = DataDir();
    std::vector<double> start, floor;
    for (auto _ : state) {
        start.push_back(
            RunZapper({"--headless", "--scene", scene, "--frames", "0", "--data-dir", data}).cpu);
        floor.push_back(RunZapper({"--help"}).cpu);
    }
    state.counters["start_cpu_ms"] = Median(start) * 1e3;
    state.counters["help_cpu_ms"] = Median(floor) * 1e3;
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_HeadlessStart)->DenseRange(0, 1)->Iterations(9)->Unit(benchmark::kMillisecond);

const char* const kLevels[] = {"Level 1",  "Level 3",   "Level 5",  "Level 8",
                               "Level 50", "Level 150", "Level 216"};

void BM_HeadlessLevel(benchmark::State& state) {
    const std::string scene = kLevels[state.range(0)];
    state.SetLabel(scene);
    const std::string data = DataDir();
    constexpr int kFrames = 20000;
    std::vector<double> cpu, wall;
    for (auto _ : state) {
        const ChildTimes t = RunZapper({"--headless", "--scene", scene, "--frames",
                                        std::to_string(kFrames), "--data-dir", data});
        cpu.push_back(t.cpu);
        wall.push_back(t.wall);
    }
    const double simulated = kFrames / 60.0;
    state.counters["x_real_time_cpu"] = simulated / Median(cpu);
    state.counters["x_real_time_wall"] = simulated / Median(wall);
    std::error_code ec;
    fs::remove_all(data, ec);
}
BENCHMARK(BM_HeadlessLevel)->DenseRange(0, 6)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zapper
