/*
 * Builds a small level in code for the robot tests: a world with its modules, the event hub,
 * sound, the roster, a probe counting events, a floor, the player and a path. Tests then spawn
 * robots from one-off templates, run frames and read back sounds and faces. The random seed and
 * the level index are global, so the constructor sets both before anything is created.
 */
#include "RobotWorld.h"

#include <memory>
#include <stdexcept>

#include "core/GameManager.h"
#include "platform/core/Random.h"
#include "platform/input/PhysicsAndInputModules.h"
#include "platform/modules/MediaModules.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "ui/AudioManager.h"

namespace zapper::testing {

ZAPPER_DEFINE_COMPONENT(EventProbe);

void EventProbe::Listen(EventController& h) {
    h.OnClearLevelEvent.Subscribe(EventHandler::Of<&EventProbe::OnClear>(this));
    h.OnLoseEvent.Subscribe(EventHandler::Of<&EventProbe::OnLose>(this));
    h.OnEnterBossLevelEvent.Subscribe(EventHandler::Of<&EventProbe::OnEnterBoss>(this));
}

RobotWorld::RobotWorld() {
    GameManager::levelIndex = 1;
    Random::InitState(7);
    AddMediaModules(world);
    AddPhysicsAndInputModules(world);
    // The backend is looked up in the world, so this has to follow AddMediaModules.
    backend = SilentAudioBackend::Of(world);

    hub = &world.CreateObject("EventController").AddComponent<EventController>();
    if (!world.Instantiate("AudioManager")) throw std::runtime_error("no sound player");
    roster = &world.CreateObject("EnemyController").AddComponent<EnemyController>();
    events = &world.CreateObject("Events").AddComponent<EventProbe>();
    events->Listen(*hub);

    GameObject& floor = world.CreateObject("Floor");
    // Centred at -0.5 and 1 thick, the floor has its top at y 0.
    floor.transform().SetPosition({0, -0.5f, 0});
    floor.transform().SetLocalScale({5000, 1, 5000});
    floor.AddComponent<BoxCollider>();

    player = world.Instantiate("Player", {0, 1, 0}, Quaternion::identity());
    if (!player) throw std::runtime_error("no player");
    // A one-point path: the player stands where it is.
    GameObject& path = world.CreateObject("Path");
    path.SetTag("Path");
    GameObject& point = world.CreateObject("Point 0");
    point.transform().SetParent(&path.transform());
    point.transform().SetPosition({0, 0, 0});
    // Drops whatever was recorded during set-up, so that a test's first Played call starts from
    // nothing.
    backend->ClearEvents();
}

RobotWorld::~RobotWorld() {
    // The index is static and outlives the world; a test that set it to -3, say, would otherwise
    // pass that on to the next one.
    GameManager::levelIndex = 1;
}

GameObject* RobotWorld::SpawnObject(const std::string& kind, Vector3 position, Json fields) {
    // The counter keeps template names apart, as in "TvNormal 1" and "TvNormal 2", so each robot
    // keeps its own field overrides.
    std::string name = kind + " " + std::to_string(++spawned_);
    Json doc = {{"template", kind}, {"name", name}};
    fields["type"] = kind;
    doc["components"] = Json::array({fields});
    world.content().AddTemplate(name, doc);
    return world.Instantiate(name, position, Quaternion::identity());
}

std::vector<std::string> RobotWorld::Played() {
    std::vector<std::string> out;
    for (const AudioEvent& e : backend->events())
        if (e.kind == AudioEvent::Kind::Play) out.push_back(e.clip);
    // Reading empties the record, including events that are not plays, so each call returns just
    // the clips played since the previous one, in order.
    backend->ClearEvents();
    return out;
}

AudioSource& RobotWorld::SoundSource(const std::string& name) {
    for (Sound& s : AudioManager::intance->sounds)
        if (s.name == name && s.source) return *s.source;
    throw std::runtime_error("no sound named " + name);
}

std::string RobotWorld::FaceOf(const TvNormal& robot) {
    GameObject* screen = robot.monitor.Get();
    auto* renderer = screen ? screen->GetComponent<SkinnedMeshRenderer>() : nullptr;
    // An empty string stands for a missing monitor, renderer or texture alike.
    if (!renderer) return "";
    const TextureRef& t = renderer->material().mainTexture;
    return t ? t->name : "";
}

}  // namespace zapper::testing
