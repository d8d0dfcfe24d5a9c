#pragma once
// The start panel, up at every level start: its buttons fly in, and 0.3 s
// after it opens the robots are frozen so that nothing moves while the
// player reads it. Play starts the level; the other buttons open the
// settings panel and the skin shop (and remove-ads, which does nothing).
//
// Positions are local positions in canvas units; the fly-in heights are
// fractions of the canvas height, the start heights screen pixels.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class GameObject;

class StartGamePanal : public Component {
    ZAPPER_COMPONENT(StartGamePanal, Component)
  public:
    Ref<GameObject> playButton;
    Ref<GameObject> settingButton;
    Ref<GameObject> disableAdButton;  // the remove-ads button
    Ref<GameObject> shopButton;
    Ref<GameObject> settingPanal;   // sound and vibration toggles
    Ref<GameObject> shoppingPanal;  // the skin shop

    // Button handlers.
    // Play: the buttons fly out, room 1 wakes, the remote answers taps, the
    // in-play panel comes up, the powers take their unlock states, the
    // player save is written and the vibration setting reaches the buttons;
    // the panel goes 0.5 s later. Once Play has acted, the panel's buttons
    // take no more presses until it opens again.
    void StartGame();
    void ShowSetting();
    // The settings panel shrinks away and is deactivated 0.5 s later, even
    // when it was opened again in between.
    void CloseSetting();
    void ShowShop();
    void CloseShop();
    void BlockAds() {}

    void OnEnable() override;

  private:
    void Open(const Ref<GameObject>& panal);
    void Close(const Ref<GameObject>& panal);
    Routine FreezeRobotsAfter(float seconds);

    Vector2 sizeCanvas;
    bool reportedNoCanvas = false;
    bool playPressed = false;  // since the panel last opened
};

}  // namespace zapper
