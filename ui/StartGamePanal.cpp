/*
 * Drives the start panel from its opening to the press of Play. OnEnable flies the buttons in,
 * clears playPressed and starts a delayed freeze of the robots; StartGame sets the flag, wakes
 * room 1 and lets the panel go. The flag links the two: the freeze checks it after its wait, a
 * second Play press is dropped by it, and the settings and shop buttons open nothing once it is
 * set. The settings and shop panels share Open and Close, which scale them up and down.
 */
#include "ui/StartGamePanal.h"

#include <optional>
#include <string>

#include "core/GameManager.h"
#include "core/PlayerConfig.h"
#include "core/SystemControll.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ButtonHandlers.h"
#include "player/RemoteBehavior.h"
#include "ui/UIController.h"
#include "ui/VibrationInput.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(StartGamePanal, [](FieldList<StartGamePanal>& f) {
    f.Field("playButton", &StartGamePanal::playButton);
    f.Field("settingButton", &StartGamePanal::settingButton);
    f.Field("disableAdButton", &StartGamePanal::disableAdButton);
    f.Field("shopButton", &StartGamePanal::shopButton);
    f.Field("settingPanal", &StartGamePanal::settingPanal);
    f.Field("shoppingPanal", &StartGamePanal::shoppingPanal);
});
ZAPPER_BUTTON_HANDLER(StartGamePanal, StartGame);
ZAPPER_BUTTON_HANDLER(StartGamePanal, ShowSetting);
ZAPPER_BUTTON_HANDLER(StartGamePanal, CloseSetting);
ZAPPER_BUTTON_HANDLER(StartGamePanal, ShowShop);
ZAPPER_BUTTON_HANDLER(StartGamePanal, CloseShop);
ZAPPER_BUTTON_HANDLER(StartGamePanal, BlockAds);

namespace {

// Times are in seconds.
constexpr float kFlyTime = 0.4f;
constexpr float kFlyDelay = 0.1f;
constexpr float kFreezeDelay = 0.3f;
constexpr float kCloseTime = 0.5f;
// Equals kFlyDelay + kFlyTime (0.1 + 0.4), so StartGame deactivates the panel just as its buttons
// finish flying out; a shorter time would cut the flight off.
constexpr float kPanelTime = 0.5f;

// Places `element` at `from`, then raises or lowers it to `toY`.
void FlyInY(const Ref<GameObject>& element, Vector3 from, float toY) {
    GameObject* o = element.Get();
    if (!o) return;
    // Set at once rather than left to the tween, so the element waits out the 0.1 s delay at
    // `from` and not at its last position.
    o->transform().SetLocalPosition(from);
    Tween::MoveLocalY(element, toY, kFlyTime).SetEase(Ease::OutExpo).SetDelay(kFlyDelay);
}

void FlyOutX(const Ref<GameObject>& element, float toX) {
    if (!element) return;
    Tween::MoveLocalX(element, toX, kFlyTime).SetEase(Ease::InExpo).SetDelay(kFlyDelay);
}

}  // namespace

void StartGamePanal::OnEnable() {
    if (std::optional<Vector2> size = UIController::CanvasSizeFor(*this, reportedNoCanvas)) {
        sizeCanvas = *size;
        // On a canvas 1000 units high the settings button stops at y = 440, remove-ads at 350, the
        // shop at 400 and Play at -250.
        const float h = sizeCanvas.y;
        const float below = -float(Screen::height());
        FlyInY(settingButton, {-300, 1000, 0}, h * 0.44f);
        FlyInY(disableAdButton, {-300, 1000, 0}, h * 0.35f);
        FlyInY(shopButton, {279, 1000, 0}, h * 0.4f);
        FlyInY(playButton, {0, below, 0}, h * -0.25f);
    }
    // Cleared on each opening, with or without a canvas; left over from an earlier start, it would
    // make Play do nothing and the freeze be skipped.
    playPressed = false;
    StartCoroutine(FreezeRobotsAfter(kFreezeDelay));
}

Routine StartGamePanal::FreezeRobotsAfter(float seconds) {
    co_await WaitForSeconds(seconds);
    // Play pressed within the wait has woken room 1 already; freezing now
    // would leave its robots standing for the whole room.
    if (playPressed) co_return;
    // The roster is looked up after the wait, not before it, so the handle reflects what is
    // registered at that moment.
    if (EnemyController* roster = EnemyController::enemyManager.Get()) roster->DisableAllEnemy();
}

void StartGamePanal::StartGame() {
    // The buttons stay under the finger while they fly out: a second press
    // would start the level again (its save, room 1's wake-up, its event).
    if (playPressed) return;
    // Set before anything else is done, so both the repeat-press check and a freeze still waiting
    // see it.
    playPressed = true;
    FlyOutX(playButton, -600);
    FlyOutX(settingButton, -600);
    FlyOutX(disableAdButton, -600);
    FlyOutX(shopButton, 500);
    if (EnemyController* roster = EnemyController::enemyManager.Get()) roster->EnableEnemyInRoom(1);
    if (RemoteBehavior* remote = RemoteBehavior::intance.Get()) remote->EnableButtons();
    // UIController::StartGame took this panel down when it put the start panel up; Play brings it
    // back.
    if (UIController* ui = UIController::instance.Get())
        if (GameObject* inPlay = ui->enterBossLevelPanal.Get()) inPlay->SetActive(true);
    if (PlayerConfig* player = PlayerConfig::intance.Get()) {
        // Comes before the save, so that what is written is the player after its powers have been
        // updated.
        player->GetEnableSkills();
        SystemControll::SavePlayer(*player);
    }
    VibrationInput::EnableVibratInButton();
    StartCoroutine(UIController::DisablePanal(Ref<GameObject>(gameObject()), kPanelTime));
    Analytics::LogEvent("start_level_" + std::to_string(GameManager::levelIndex));
}

void StartGamePanal::Open(const Ref<GameObject>& panal) {
    GameObject* o = panal.Get();
    if (!o) return;
    o->SetActive(true);
    // The scale is zeroed in the same call that activates the panel, so it grows from nothing
    // instead of showing first at its old size.
    o->transform().SetLocalScale({0, 0, 0});
    Tween::Scale(panal, {1, 1, 0}, kCloseTime).SetEase(Ease::OutBack);
}

void StartGamePanal::Close(const Ref<GameObject>& panal) {
    if (!panal) return;
    Tween::Scale(panal, {0, 0, 0}, kCloseTime).SetEase(Ease::InBack);
    // The wait matches the shrinking time, so the panel is switched off once it has shrunk. The
    // coroutine runs on this component, not on the panel being closed.
    StartCoroutine(UIController::DisablePanal(panal, kCloseTime));
}

void StartGamePanal::ShowSetting() {
    // Play leaves this button on screen for up to 0.5 s more, and a press in that time must not
    // open a panel over the started level.
    if (!playPressed) Open(settingPanal);
}
void StartGamePanal::CloseSetting() {
    Close(settingPanal);
}
void StartGamePanal::ShowShop() {
    if (!playPressed) Open(shoppingPanal);
}
void StartGamePanal::CloseShop() {
    Close(shoppingPanal);
}

}  // namespace zapper
