/*
 * Turns game events into panel switches and serves as the meeting point for the panels themselves.
 * Awake registers the controller in the static instance, through which CanvasSizeFor and other
 * classes reach it; Start then subscribes the four handlers, so the hub must be registered by that
 * time or the panels follow no event. Apart from events, LateUpdate keeps the internet panel in
 * step with the network. Panels borrow two static helpers, CanvasSizeFor for their layout and
 * DisablePanal for a delayed switch-off.
 */
#include "ui/UIController.h"

#include "core/EventController.h"
#include "core/GameManager.h"
#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"
#include "ui/BossPanal.h"

namespace zapper {

Ref<UIController> UIController::instance;

ZAPPER_DEFINE_COMPONENT(UIController, [](FieldList<UIController>& f) {
    f.Field("canvas", &UIController::canvas);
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
    // A controller that wakes later replaces this one here, and the static lookups then go to it.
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
    // Without a game manager the network state is unknown, so the panel stays as it is.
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
    EnemyController* roster = EnemyController::enemyManager.Get();
    // A missing roster counts the same as a roster without a boss: both lead to the level progress
    // display.
    GameObject* boss = roster ? roster->FindBoss() : nullptr;
    GameObject* inPlay = enterBossLevelPanal.Get();
    BossPanal* display = inPlay ? inPlay->GetComponent<BossPanal>() : nullptr;
    if (boss) {
        if (display) display->EnterBossRoom();
        // Does not depend on the display: a scene without an in-play panel still gets its boss
        // switched on.
        if (Boss* behaviour = boss->GetComponent<Boss>()) behaviour->SetEnabled(true);
    } else if (display) {
        display->ClearBossRoom();
    }
}

std::optional<Vector2> UIController::CanvasSizeFor(const Component& panel, bool& reported) {
    UIController* controller = instance.Get();
    // A missing controller and a controller without a canvas both end as a null rect; the log
    // below tells the two apart.
    RectTransform* rect = controller ? controller->canvas.Get() : nullptr;
    if (rect) return rect->rect().size();
    if (!reported) {
        // The flag belongs to the calling panel, so each panel logs the problem once, however
        // often it is activated.
        reported = true;
        Log::Info(std::string(panel.Type().name) + " on object '" + panel.gameObject().name() +
                  (controller ? "': the panel controller has no canvas set"
                              : "': no panel controller is registered") +
                  "; the panel keeps its scene layout");
    }
    return std::nullopt;
}

// The handle is taken by value because the coroutine goes on after the call has returned.
// StartGamePanal::StartGame passes a temporary, and a reference to it would be dangling when the
// wait ends.
Routine UIController::DisablePanal(Ref<GameObject> panal, float seconds) {
    co_await WaitForSeconds(seconds);
    SetPanel(panal, false);
}

}  // namespace zapper
