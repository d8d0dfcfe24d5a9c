#pragma once
// The clear-room panel, up when a level is won: the win sound, the remote
// switched off, the progress toward the next power and either the
// next-level button or, at 100% with a power still locked, the take and
// pass buttons. Taking and passing go through the ad flows, which call back
// GetPowerButton or LostThePower and then load the next level.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class CanvasGroup;
class GameObject;
class PowerProcessUI;

class ClearRoomPanal : public Component {
    ZAPPER_COMPONENT(ClearRoomPanal, Component)
  public:
    // The latest clear-room panel created.
    static Ref<ClearRoomPanal> intance;

    Ref<CanvasGroup> background;  // faded in
    Ref<GameObject> nextButton;
    Ref<GameObject> winImg;  // the win banner
    Ref<PowerProcessUI> powerProcess;
    Ref<GameObject> unlockPowerButton;  // the take and pass buttons

    // One level on: "Level " and the new level number.
    void GoToNextLevel();
    // The take and pass buttons instead of the next-level button.
    void ShowUnlockButtonSkill();
    // The offered power is taken / passed over, and the progress shows the
    // next one; with every power open already, the progress is only hidden.
    void GetPowerButton();
    void LostThePower();

    void Awake() override;
    void OnEnable() override;

  private:
    void ShowNextBtn();
    bool AnyPowerLocked() const;
    void HideProgress();

    Vector2 sizeCanvas;
    bool reportedNoCanvas = false;
};

}  // namespace zapper
