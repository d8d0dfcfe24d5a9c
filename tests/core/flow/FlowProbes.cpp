/*
 * Implements the recorders and the scene description that the flow tests share. One probe
 * subscribes to the registered hub as it wakes and counts raises, the other counts activations of
 * its own object. Both write to static maps, which are shared by all instances and carry over
 * between worlds, so a test must clear them before it counts.
 */
#include "tests/core/flow/FlowProbes.h"

#include "core/EventController.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zapper::testing {

ZAPPER_DEFINE_COMPONENT(StartEventProbe);
ZAPPER_DEFINE_COMPONENT(ShownProbe);

std::map<std::string, int> StartEventProbe::raises;
std::map<std::string, int> ShownProbe::shown;

void StartEventProbe::Awake() {
    // With no hub registered yet the probe silently counts nothing. FlowScene lists the hub's
    // object ahead of the probe's.
    if (EventController* hub = EventController::eventManager.Get())
        hub->OnStartGameEvent.Subscribe(EventHandler::Of<&StartEventProbe::Raised>(this));
}

void StartEventProbe::Raised() {
    ++raises[SceneManager::ActiveSceneName()];
}

void ShownProbe::OnEnable() {
    ++shown[SceneManager::ActiveSceneName() + "/" + gameObject().name()];
}

Json FlowScene(bool ui) {
    Json objects = Json::array({
        {{"name", "Hub"}, {"components", {{{"type", "EventController"}}}}},
        {{"name", "Probe"}, {"components", {{{"type", "StartEventProbe"}}}}},
        {{"name", "Marker"}},
    });
    if (ui) {
        // The panel fields are paths, so they must match the names of the canvas and its children.
        // Start begins inactive, so its probe counts nothing until something brings it up.
        objects.push_back({
            {"name", "Canvas"},
            {"components",
             {{{"type", "UIController"},
               {"startGamePanal", "Canvas/Start"},
               {"gameOverPanal", "Canvas/GameOver"},
               {"clearRoomPanal", "Canvas/ClearRoom"},
               {"enterBossLevelPanal", "Canvas/InPlay"},
               {"internetRequiredPanel", "Canvas/Internet"}}}},
            {"children",
             {{{"name", "Start"}, {"active", false}, {"components", {{{"type", "ShownProbe"}}}}},
              {{"name", "GameOver"}},
              {{"name", "ClearRoom"}},
              {{"name", "InPlay"}},
              {{"name", "Internet"}}}},
        });
    }
    return {{"objects", objects}};
}

}  // namespace zapper::testing
