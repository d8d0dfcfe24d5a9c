// One frame of a room: the roster's scan, every robot's per-frame step (the
// allies look for a target every frame) and the physics step, for rooms of
// 10, 100 and 1,000 robots, half hostile and half allied. The cost per robot
// should stay flat as the room grows: the allies share one scan per frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>

#include "core/EventController.h"
#include "core/GameManager.h"
#include "enemies/EnemyController.h"
#include "enemies/TvNormal.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/BoxCollider.h"

namespace zapper {
namespace {

constexpr double kFrame = 1.0 / 60;
// A fresh room every second of play, before walking robots start to meet
// (4 units apart, at most 2.25 units per second) and the room changes shape.
constexpr int kFramesPerRoom = 60;

std::unique_ptr<World> MakeRoom(int robots) {
    Random::InitState(1);
    GameManager::levelIndex = 1;
    auto world = std::make_unique<World>();
    AddMediaModules(*world);
    AddPhysicsAndInputModules(*world);
    world->CreateObject("EventController").AddComponent<EventController>();
    if (!world->Instantiate("AudioManager")) throw std::runtime_error("no sound player");
    world->CreateObject("EnemyController").AddComponent<EnemyController>();

    const int side = 1;
    int columns = 1;
    while (columns * columns < robots) ++columns;
    GameObject& floor = world->CreateObject("Floor");
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.transform().SetLocalScale({8.0f * float(columns) + 400, 1, 8.0f * float(columns) + 400});
    floor.AddComponent<BoxCollider>();
    // The player stands well beyond the room, so no hostile robot reaches it.
    world->Instantiate("Player", {0, 1, 150}, Quaternion::identity());
    GameObject& path = world->CreateObject("Path");
    path.SetTag("Path");
    GameObject& point = world->CreateObject("Point 0");
    point.transform().SetParent(&path.transform());
    point.transform().SetPosition({0, 0, 150});

    for (int i = 0; i < robots; ++i) {
        int row = i / columns, column = i % columns;
        bool ally = (row + column) % 2 == side;
        std::string name = ally ? "BenchAlly" : "BenchHostile";
        if (!world->content().HasTemplate(name))
            world->content().AddTemplate(
                name,
                {{"template", "TvNormal"},
                 {"name", name},
                 {"components",
                  Json::array({{{"type", "TvNormal"}, {"status", ally ? "Ally" : "Enemy"}}})}});
        Vector3 at(4.0f * float(column) - 2.0f * float(columns), 1, -4.0f * float(row));
        world->Instantiate(name, at, Quaternion::identity());
    }
    world->Frame(kFrame);  // every robot has started and taken its mood
    return world;
}

void BM_RoomFrame(benchmark::State& state) {
    const int robots = int(state.range(0));
    std::unique_ptr<World> world = MakeRoom(robots);
    int frames = 0;
    for (auto _ : state) {
        if (frames == kFramesPerRoom) {
            state.PauseTiming();
            world.reset();
            world = MakeRoom(robots);
            frames = 0;
            state.ResumeTiming();
        }
        world->Frame(kFrame);
        ++frames;
    }
    state.counters["per_robot"] =
        benchmark::Counter(double(robots), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoomFrame)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zapper
