#pragma once
// The panel controller of a level's interface: it switches the start,
// game-over, clear-room, in-play and internet-required panels in answer to
// the hub's four game events and the device's network state.
//
// Every panel is optional: a null handle (a scene without that panel, or one
// destroyed since) is skipped, so a level scene without an interface still
// plays.
#include "core/StartPanel.h"
#include "platform/core/Component.h"

namespace zapper {

class GameObject;

class UIController : public StartPanel {
    ZAPPER_COMPONENT(UIController, StartPanel)
  public:
    // The latest panel controller created.
    static Ref<UIController> instance;

    Ref<GameObject> startGamePanal;
    Ref<GameObject> gameOverPanal;
    Ref<GameObject> clearRoomPanal;
    Ref<GameObject> enterBossLevelPanal;  // the in-play panel: level progress or boss health
    Ref<GameObject> internetRequiredPanel;

    // Event handlers, also called directly (the level restore calls StartGame).
    // Game-over, in-play and clear-room panels down, start panel up.
    void StartGame() override;
    // In-play panel down, game-over panel up.
    void GameOver();
    // In-play panel down, clear-room panel up.
    void ClearLevel();
    // Switches the boss's behaviour on when the roster knows a boss.
    void EnterBossLevel();
    // The internet-required panel is up exactly while the device has no network.
    void InternetRequird();

    // Waits `seconds` of scaled time, then deactivates `panal` if it still
    // exists. Components start it on themselves, so it ends with them.
    static Routine DisablePanal(Ref<GameObject> panal, float seconds);

    void Awake() override;
    // Subscribes StartGame, GameOver, ClearLevel and EnterBossLevel, in that
    // order, to the registered hub; never unsubscribes.
    void Start() override;
    void LateUpdate() override { InternetRequird(); }
};

}  // namespace zapper
