// Analytics events while another process holds the store's lock.
//
// "Level 1" played headless at real time (1/60 s frames, each paced to its
// slot), with one event a frame logged on top of the game's own, for 10 s:
// first with the store free (the reference), then while another process
// holds an exclusive lock on the store for the whole 10 s. Each frame's
// time is the frame and its event; the first second of each run is left
// out of the figures (the start of play builds what it needs). Counters,
// side by side: the worst, the 99th percentile and the median frame of each
// run (ms), and the events the locked run logged and lost (logged, less
// what is in the store once the lock is gone).
#include <benchmark/benchmark.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "core/Bootstrapper.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/save/DataDirectory.h"
#include "platform/services/Analytics.h"

namespace zapper {
namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;
constexpr int kFrames = 600;  // 10 s at real time
constexpr int kLockSeconds = 10;
constexpr int kWarmUp = 60;  // frames left out of the figures

std::unique_ptr<World> StartLevel() {
    Options options;
    options.headless = true;
    options.scene = "Level 1";
    Random::InitState(options.seed);
    auto world = std::make_unique<World>(DefaultContentRoot());
    if (!ConfigureEngine(*world, options)) throw std::runtime_error("engine set-up failed");
    if (!world->LoadFirstScene(options.scene, &Bootstrapper::Execute))
        throw std::runtime_error("\"Level 1\" did not load");
    return world;
}

struct Frames {
    double worstMs = 0, p99Ms = 0, medianMs = 0;
    int events = 0;
};

Frames PlayAtRealTime() {
    std::unique_ptr<World> world = StartLevel();
    std::vector<double> ms;
    ms.reserve(kFrames);
    Clock::time_point slot = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        const Clock::time_point start = Clock::now();
        world->Frame(kFrame);
        Analytics::LogEvent("bench_frame",
                            {{"frame", double(i)}, {"scene", std::string("Level 1")}});
        if (i >= kWarmUp)
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        slot += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(slot);
    }
    Frames f;
    f.events = kFrames;
    std::sort(ms.begin(), ms.end());
    f.worstMs = ms.back();
    f.p99Ms = ms[ms.size() * 99 / 100];
    f.medianMs = ms[ms.size() / 2];
    return f;
}

// The lock's holder: forked before this process opens any database, it
// waits for a byte on `go`, takes the lock, says so on `held`, keeps it for
// kLockSeconds and lets go.
[[noreturn]] void HoldLock(const std::filesystem::path& file, int go, int held) {
    char byte = 0;
    if (read(go, &byte, 1) != 1) _exit(1);
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) _exit(2);
    sqlite3_busy_timeout(db, 5000);
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) _exit(3);
    if (write(held, &byte, 1) != 1) _exit(4);
    sleep(kLockSeconds);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    _exit(0);
}

// The bench's own events in the store (the game logs its own beside them).
int StoredBenchEvents(const std::filesystem::path& file) {
    std::vector<AnalyticsEvent> events;
    auto store = AnalyticsStore::Open(file, nullptr);
    if (!store || !store->ReadAll(events, nullptr)) return -1;
    return int(std::count_if(events.begin(), events.end(),
                             [](const AnalyticsEvent& e) { return e.name == "bench_frame"; }));
}

void BM_FramesWhileTheStoreIsLocked(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "zapper-bench-analytics-XXXXXX");
    if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
    const std::filesystem::path dir = pattern;
    const std::filesystem::path file = Analytics::StoreFileIn(dir);
    int go[2], held[2];
    if (pipe(go) != 0 || pipe(held) != 0) throw std::runtime_error("no pipe");
    const pid_t holder = fork();
    if (holder == 0) HoldLock(file, go[0], held[1]);

    const int sink = Log::AddSink([](const LogEntry&) {});  // the game's log stays quiet
    SetDataDirectory(dir);
    Analytics::Close();
    Frames free, locked;
    int lost = 0;
    for (auto _ : state) {
        free = PlayAtRealTime();
        Analytics::Close();
        const int before = StoredBenchEvents(file);
        char byte = 1;
        if (write(go[1], &byte, 1) != 1 || read(held[0], &byte, 1) != 1)
            state.SkipWithError("the lock's holder did not start");
        locked = PlayAtRealTime();
        int status = 0;
        waitpid(holder, &status, 0);  // the lock is gone
        Analytics::Close();
        lost = before + locked.events - StoredBenchEvents(file);
    }
    state.counters["worst_ms_free"] = free.worstMs;
    state.counters["worst_ms_locked"] = locked.worstMs;
    state.counters["p99_ms_free"] = free.p99Ms;
    state.counters["p99_ms_locked"] = locked.p99Ms;
    state.counters["median_ms_free"] = free.medianMs;
    state.counters["median_ms_locked"] = locked.medianMs;
    state.counters["events_locked"] = locked.events;
    state.counters["lost"] = lost;
    Log::RemoveSink(sink);
    SetDataDirectory({});
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_FramesWhileTheStoreIsLocked)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
}  // namespace zapper
