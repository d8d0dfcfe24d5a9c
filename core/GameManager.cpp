#include "core/GameManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Device.h"

namespace zapper {

Ref<GameManager> GameManager::intance;
bool GameManager::isTesting = true;
int GameManager::levelIndex = 1;

ZAPPER_DEFINE_COMPONENT(GameManager);

bool GameManager::CheckInternetConnection() const {
    return Device::InternetReachability() != Device::Reachability::NotReachable;
}

void GameManager::Awake() {
    if (intance) return;
    intance = this;
    DontDestroyOnLoad(gameObject());
}

namespace {
// The configurations are found by registered type name, so the game manager
// runs (and reports what is missing) in builds that lack them.
Component* FindConfiguration(const GameObject& root, const char* typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) return nullptr;
    return root.GetComponentInChildren(*type, true);
}
}  // namespace

void GameManager::Start() {
    Application::SetTargetFrameRate(60);
    Component* levelConfig = FindConfiguration(gameObject(), "LevelConfig");
    if (!levelConfig) {
        Log::Error(
            "GameManager: no LevelConfig in the game manager's hierarchy; the saved level is not "
            "restored");
        return;
    }
    Component* playerConfig = FindConfiguration(gameObject(), "PlayerConfig");
    if (!playerConfig) {
        Log::Error(
            "GameManager: no PlayerConfig in the game manager's hierarchy; skills and skins are "
            "not restored");
        return;
    }
}

}  // namespace zapper
