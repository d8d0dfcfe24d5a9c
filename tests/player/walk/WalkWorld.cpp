/*
 * Builds the level that the walk tests share and adds paths, players and robots to it on request.
 * The constructor prepares the global state, the modules and the fixed objects; the Make methods
 * then add what one test needs. Players and robots come from templates registered on the spot,
 * which lay the test's fields over the game's own. A path has to exist before the frame in which
 * the player starts.
 */
#include "WalkWorld.h"

#include <memory>
#include <stdexcept>

#include "core/GameManager.h"
#include "platform/core/Random.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/BoxCollider.h"

namespace zapper::testing {

WalkWorld::WalkWorld() {
    GameManager::levelIndex = 1;
    // A fixed seed makes random draws repeat from run to run.
    Random::InitState(3);
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    backend = SilentAudioBackend::Of(world);
    hub = &world.CreateObject("EventController").AddComponent<EventController>();
    // Throws because ASSERT macros cannot be used in a constructor; the same holds for the Make
    // methods that return a reference.
    if (!world.Instantiate("AudioManager")) throw std::runtime_error("no sound player");
    roster = &world.CreateObject("EnemyController").AddComponent<EnemyController>();
    GameObject& floor = world.CreateObject("Floor");
    // A block 1 high centred at -0.5 has its top at y = 0.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.transform().SetLocalScale({400, 1, 400});
    floor.AddComponent<BoxCollider>();
}

WalkWorld::~WalkWorld() {
    // levelIndex is static and outlives the fixture, so a value set by a test must not reach the
    // next one.
    GameManager::levelIndex = 1;
}

void WalkWorld::MakePath(const std::vector<PathPoint>& points) {
    GameObject& path = world.CreateObject("Path");
    path.SetTag("Path");
    for (size_t i = 0; i < points.size(); ++i) {
        GameObject& child = world.CreateObject("Point " + std::to_string(i));
        child.transform().SetParent(&path.transform());
        child.transform().SetPosition(points[i].position);
        if (points[i].checkPoint) child.SetTag("CheckPoint");
    }
}

// `fields` is taken by value so the type can be added without touching the caller's object. After
// a second call, walker points to the newer player.
PlayerBehavior& WalkWorld::MakePlayer(Vector3 position, Json fields) {
    fields["type"] = "PlayerBehavior";
    world.content().AddTemplate("TestPlayer",
                                {{"template", "Player"}, {"components", Json::array({fields})}});
    GameObject* object = world.Instantiate("TestPlayer", position, Quaternion::identity());
    if (!object) throw std::runtime_error("no player");
    walker = object->GetComponent<PlayerBehavior>();
    return *walker;
}

GameObject& WalkWorld::MakeRobot(int room, Vector3 position, Json fields) {
    // The counter gives each robot its own template name, so robots with different fields never
    // share one.
    std::string name = "Robot " + std::to_string(++made_);
    fields["type"] = "TvNormal";
    fields["roomId"] = room;
    world.content().AddTemplate(
        name, {{"template", "TvNormal"}, {"name", name}, {"components", Json::array({fields})}});
    GameObject* object = world.Instantiate(name, position, Quaternion::identity());
    if (!object) throw std::runtime_error("no robot");
    return *object;
}

}  // namespace zapper::testing
