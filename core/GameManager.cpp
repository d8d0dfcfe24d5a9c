/*
 * Registers the first manager and keeps its object across scenes, then restores progress in Start:
 * the level first, then skills, then skins. A missing configuration is logged and ends the restore
 * at that point.
 */
#include "core/GameManager.h"

#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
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
    // A later manager returns before being made persistent, but its Start is not held back by this
    // check.
    if (intance) return;
    intance = this;
    DontDestroyOnLoad(gameObject());
}

void GameManager::Start() {
    Application::SetTargetFrameRate(60);
    // Found in the whole hierarchy, inactive parts included: the template may
    // keep the configurations on children.
    LevelConfig* levelConfig = GetComponentInChildren<LevelConfig>(true);
    if (!levelConfig) {
        Log::Error(
            "GameManager: no LevelConfig in the game manager's hierarchy; the saved level is not "
            "restored");
        // Without a level configuration, skills and skins are not restored either.
        return;
    }
    levelConfig->LoadLevel();
    PlayerConfig* playerConfig = GetComponentInChildren<PlayerConfig>(true);
    if (!playerConfig) {
        Log::Error(
            "GameManager: no PlayerConfig in the game manager's hierarchy; skills and skins are "
            "not restored");
        return;
    }
    playerConfig->LoadSkills();
    // Looked up afresh instead of relying on the pointer from before LoadSkills; if none is found,
    // the skins are skipped.
    if ((playerConfig = GetComponentInChildren<PlayerConfig>(true))) playerConfig->LoadSkins();
}

}  // namespace zapper
