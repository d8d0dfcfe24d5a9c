#pragma once
// The panel controller of a level's interface: it switches the start,
// game-over, clear-room, in-play and internet-required panels in answer to
// the hub's four game events and the device's network state.
//
// Every panel is optional: a null handle (a scene without that panel, or one
// destroyed since) is skipped, so a level scene without an interface still
// plays.
#include <optional>

#include "core/StartPanel.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class GameObject;
class RectTransform;

class UIController : public StartPanel {
    ZAPPER_COMPONENT(UIController, StartPanel)
  public:
    // The latest panel controller created.
    static Ref<UIController> instance;

    Ref<RectTransform> canvas;  // the canvas's rectangle: panels place their parts by its size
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
    // Boss health on the in-play panel and the boss switched on when the
    // roster knows a boss; the level progress otherwise.
    void EnterBossLevel();
    // The internet-required panel is up exactly while the device has no network.
    void InternetRequird();

    // Waits `seconds` of scaled time, then deactivates `panal` if it still
    // exists. Components start it on themselves, so it ends with them.
    static Routine DisablePanal(Ref<GameObject> panal, float seconds);

    // The width and height of the registered controller's canvas, in canvas
    // units, for a panel being activated. Without a controller (or its
    // canvas) the panel keeps its scene layout: nothing is answered, and the
    // panel's first such activation logs why (`reported` is the panel's own
    // flag).
    static std::optional<Vector2> CanvasSizeFor(const Component& panel, bool& reported);

    void Awake() override;
    // Subscribes StartGame, GameOver, ClearLevel and EnterBossLevel, in that
    // order, to the registered hub; never unsubscribes.
    void Start() override;
    void LateUpdate() override { InternetRequird(); }
};

}  // namespace zapper
