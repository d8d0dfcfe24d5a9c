/*
 * Runs the panel that follows a won level. OnEnable does the set-up each time the panel is
 * switched on: it finds the canvas, refreshes the progress, picks the buttons, starts the entry
 * tweens and logs the win. The choice of buttons reads the text PowerProcessUI has just written,
 * so the refresh has to come first. GetPowerButton and LostThePower later act on the offered
 * power, through the progress display if there is one and directly on PlayerConfig if not.
 */
#include "progression/ClearRoomPanal.h"

#include <string>

#include "core/GameManager.h"
#include "core/LevelConfig.h"
#include "core/PlayerConfig.h"
#include "core/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Screen.h"
#include "platform/services/Analytics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/ButtonHandlers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/RemoteBehavior.h"
#include "progression/PowerProcessUI.h"

namespace zapper {

Ref<ClearRoomPanal> ClearRoomPanal::intance;

ZAPPER_DEFINE_COMPONENT(ClearRoomPanal, [](FieldList<ClearRoomPanal>& f) {
    f.Field("background", &ClearRoomPanal::background);
    f.Field("nextButton", &ClearRoomPanal::nextButton);
    f.Field("winImg", &ClearRoomPanal::winImg);
    f.Field("powerProcess", &ClearRoomPanal::powerProcess);
    f.Field("unlockPowerButton", &ClearRoomPanal::unlockPowerButton);
});
ZAPPER_BUTTON_HANDLER(ClearRoomPanal, GoToNextLevel);
ZAPPER_BUTTON_HANDLER(ClearRoomPanal, ShowUnlockButtonSkill);

namespace {
void SetShown(const Ref<GameObject>& element, bool shown) {
    // An empty reference is passed over, so a panel lacking one of the buttons still works with
    // the other.
    if (GameObject* o = element.Get()) o->SetActive(shown);
}
}  // namespace

void ClearRoomPanal::Awake() {
    intance = this;
}

// True only when a player configuration exists, which is why GetPowerButton and LostThePower can
// use PlayerConfig::intance without a check once this has passed.
bool ClearRoomPanal::AnyPowerLocked() const {
    PlayerConfig* player = PlayerConfig::intance.Get();
    return player && size_t(player->TotalPowerEnable()) < player->skillsList.size();
}

void ClearRoomPanal::OnEnable() {
    // The canvas this panel is drawn by: the panel controller's, one folder up.
    Canvas* drawnBy = nullptr;
    if (RectTransform* rect = GetComponent<RectTransform>()) drawnBy = rect->canvas();
    // Second way to the canvas, for a panel without a RectTransform or whose RectTransform names
    // no canvas.
    if (!drawnBy) drawnBy = gameObject().GetComponentInParent<Canvas>();
    if (drawnBy) {
        sizeCanvas = drawnBy->size();
    } else if (!reportedNoCanvas) {
        // OnEnable may run many times; the message is logged once per panel.
        reportedNoCanvas = true;
        Log::Info("ClearRoomPanal on object '" + gameObject().name() +
                  "': not under a canvas; the panel keeps its scene layout");
    }
    SoundPlayer::PlayCurrent("win");
    if (RemoteBehavior* remote = RemoteBehavior::intance.Get()) remote->DisableButtons();

    PowerProcessUI* progress = powerProcess.Get();
    std::string percent;
    if (progress) {
        progress->GetPowerProcess();
        if (Text* text = progress->processTxt.Get()) percent = text->text;
    }
    // The text decides, so it must match PercentOf exactly. Without a display or its text, percent
    // stays empty and the next-level button is shown.
    if (percent == "100%" && AnyPowerLocked())
        ShowUnlockButtonSkill();
    else
        ShowNextBtn();
    Log::Info(percent);

    if (CanvasGroup* group = background.Get()) {
        group->SetAlpha(0);
        Tween::Alpha(Ref<GameObject>(group->gameObject()), 1, 0.4f).SetEase(Ease::Linear);
    }
    // The positions are fractions of the canvas height: at 1920 the banner sits at 672 and the
    // button comes to rest at -480. Start positions are set now because the tweens wait 0.1
    // seconds, during which the elements would otherwise show at their old places.
    if (drawnBy) {
        const float h = sizeCanvas.y;
        if (GameObject* banner = winImg.Get()) {
            banner->transform().SetLocalPosition({-800, 0.35f * h, 0});
            Tween::MoveLocalX(winImg, 0, 0.8f).SetEase(Ease::OutExpo).SetDelay(0.1f);
        }
        if (GameObject* next = nextButton.Get()) {
            next->transform().SetLocalPosition({0, -float(Screen::height()), 0});
            Tween::MoveLocalY(nextButton, -0.25f * h, 0.4f).SetEase(Ease::OutExpo).SetDelay(0.1f);
        }
    }
    if (progress) {
        Ref<GameObject> display(progress->gameObject());
        // Starts at zero size, so the display stays invisible until its delayed tween begins.
        progress->transform().SetLocalScale({0, 0, 0});
        Tween::Scale(display, {1, 1, 1}, 0.5f).SetEase(Ease::OutBounce).SetDelay(0.1f);
    }
    // Still the number of the level just won, as the index moves on only when the next level is
    // asked for.
    Analytics::LogEvent("win_level_" + std::to_string(GameManager::levelIndex));
}

void ClearRoomPanal::GoToNextLevel() {
    // Raised before the name is built: after level 4 the scene asked for is "Level 5".
    ++GameManager::levelIndex;
    LevelConfig::GoToLevelIfAny("Level " + std::to_string(GameManager::levelIndex),
                                "ClearRoomPanal");
}

void ClearRoomPanal::ShowUnlockButtonSkill() {
    SetShown(nextButton, false);
    SetShown(unlockPowerButton, true);
}

void ClearRoomPanal::ShowNextBtn() {
    SetShown(nextButton, true);
    SetShown(unlockPowerButton, false);
}

void ClearRoomPanal::HideProgress() {
    if (PowerProcessUI* progress = powerProcess.Get()) progress->gameObject().SetActive(false);
}

// Without the progress display the power still changes hands: the player
// watched the ad for it.
void ClearRoomPanal::GetPowerButton() {
    // Also the way out when there is no player configuration, since AnyPowerLocked is then false.
    if (!AnyPowerLocked()) {
        HideProgress();
        return;
    }
    if (PowerProcessUI* progress = powerProcess.Get())
        progress->ChangeIconPower();
    else
        PlayerConfig::intance->UnlockNewSkill();
}

void ClearRoomPanal::LostThePower() {
    if (!AnyPowerLocked()) {
        HideProgress();
        return;
    }
    // Both branches reach PlayerConfig::GetNextPowerToUnlock; the display also changes its
    // picture.
    if (PowerProcessUI* progress = powerProcess.Get())
        progress->SkipNextInconPower();
    else
        PlayerConfig::intance->GetNextPowerToUnlock();
}

}  // namespace zapper
