// Per-frame cost of the engine core: dispatching Update to many components
// against a plain loop over the same objects, and resuming many routines.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/World.h"

namespace zapper {
namespace {

class Ticker : public Component {
    ZAPPER_COMPONENT(Ticker, Component)
  public:
    int ticks = 0;
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    Routine Forever() {
        for (;;) {
            co_await NextFrame();
            benchmark::DoNotOptimize(++ticks);
        }
    }
};
ZAPPER_DEFINE_COMPONENT(Ticker);

constexpr int kCount = 10000;

std::vector<Ticker*> Populate(World& world, int n) {
    std::vector<Ticker*> tickers;
    for (int i = 0; i < n; ++i) tickers.push_back(&world.CreateObject("t").AddComponent<Ticker>());
    world.clock.fixedDeltaTime = 1e9f;  // frames without fixed steps: dispatch only
    world.Frame(1.0 / 60);              // everything has started
    return tickers;
}

void BM_FrameDispatch(benchmark::State& state) {
    World world;
    Populate(world, int(state.range(0)));
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameDispatch)->Arg(kCount)->Unit(benchmark::kMicrosecond);

// The floor: the same components, their Update called through a pointer
// vector as a hand-written game loop would.
void BM_PlainLoop(benchmark::State& state) {
    World world;
    auto tickers = Populate(world, int(state.range(0)));
    std::vector<Component*> plain(tickers.begin(), tickers.end());
    for (auto _ : state)
        for (Component* c : plain) c->Update();
    state.counters["ns_per_component"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainLoop)->Arg(kCount)->Unit(benchmark::kMicrosecond);

void BM_ResumeWaitingRoutines(benchmark::State& state) {
    World world;
    std::vector<Ticker*> tickers;
    for (int i = 0; i < state.range(0); ++i) {
        // Objects without an Update: only the routines cost anything.
        auto& o = world.CreateObject("r");
        auto& t = o.AddComponent<Ticker>();
        t.SetEnabled(false);  // no Update; routines still run
        t.StartCoroutine(t.Forever());
        tickers.push_back(&t);
    }
    world.clock.fixedDeltaTime = 1e9f;
    world.Frame(1.0 / 60);
    for (auto _ : state) world.Frame(1.0 / 60);
    state.counters["ns_per_routine"] =
        benchmark::Counter(double(state.range(0)), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ResumeWaitingRoutines)->Arg(kCount)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zapper
