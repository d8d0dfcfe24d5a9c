#include "ui/UIController.h"

#include "core/EventController.h"
#include "core/GameManager.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace zapper {

Ref<UIController> UIController::instance;

ZAPPER_DEFINE_COMPONENT(UIController, [](FieldList<UIController>& f) {
    f.Field("startGamePanal", &UIController::startGamePanal);
    f.Field("gameOverPanal", &UIController::gameOverPanal);
    f.Field("clearRoomPanal", &UIController::clearRoomPanal);
    f.Field("enterBossLevelPanal", &UIController::enterBossLevelPanal);
    f.Field("internetRequiredPanel", &UIController::internetRequiredPanel);
});

namespace {
void SetPanel(const Ref<GameObject>& panel, bool active) {
    if (GameObject* p = panel.Get()) p->SetActive(active);
}
}  // namespace

void UIController::Awake() {
    instance = this;
    current = this;
}

void UIController::Start() {
    EventController* hub = EventController::eventManager.Get();
    if (!hub) {
        Log::Info("UIController on object '" + gameObject().name() +
                  "': no event hub; the panels follow no game event");
        return;
    }
    hub->OnStartGameEvent.Subscribe(EventHandler::Of<&UIController::StartGame>(this));
    hub->OnLoseEvent.Subscribe(EventHandler::Of<&UIController::GameOver>(this));
    hub->OnClearLevelEvent.Subscribe(EventHandler::Of<&UIController::ClearLevel>(this));
    hub->OnEnterBossLevelEvent.Subscribe(EventHandler::Of<&UIController::EnterBossLevel>(this));
}

void UIController::InternetRequird() {
    GameManager* manager = GameManager::intance.Get();
    if (!manager) return;
    SetPanel(internetRequiredPanel, !manager->CheckInternetConnection());
}

void UIController::StartGame() {
    SetPanel(gameOverPanal, false);
    SetPanel(enterBossLevelPanal, false);
    SetPanel(clearRoomPanal, false);
    SetPanel(startGamePanal, true);
}

void UIController::GameOver() {
    SetPanel(enterBossLevelPanal, false);
    SetPanel(gameOverPanal, true);
}

void UIController::ClearLevel() {
    SetPanel(enterBossLevelPanal, false);
    SetPanel(clearRoomPanal, true);
}

void UIController::EnterBossLevel() {
    // The in-play panel's boss health bar and level progress display are not
    // built yet; only the boss is switched on here.
    EnemyController* roster = EnemyController::enemyManager.Get();
    GameObject* boss = roster ? roster->FindBoss() : nullptr;
    if (!boss) return;
    if (Boss* behaviour = boss->GetComponent<Boss>()) behaviour->SetEnabled(true);
}

Routine UIController::DisablePanal(Ref<GameObject> panal, float seconds) {
    co_await WaitForSeconds(seconds);
    SetPanel(panal, false);
}

}  // namespace zapper
