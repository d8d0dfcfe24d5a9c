#pragma once
// The in-play panel: the level progress (the level's place in its group of
// eight, with the group's boss) in an ordinary room, the boss's health bar
// in a boss room. Each time it is shown, the progress, the return and skip
// buttons and the two preview pictures drop in from above the screen, and
// the tutorial hint is shown on levels 2 and 9 only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace zapper {

class GameObject;
class LevelProcessUI;
class RectTransform;

class BossPanal : public Component {
    ZAPPER_COMPONENT(BossPanal, Component)
  public:
    Ref<GameObject> bossHealth;   // the health bar (with BossHealth) and the boss picture
    Ref<GameObject> bossProcess;  // the level progress (with LevelProcessUI)
    Ref<GameObject> returnBtn;
    Ref<GameObject> skipBtn;
    Ref<GameObject> bossPreview;
    Ref<GameObject> levelsPreview;
    Ref<LevelProcessUI> levelProcessUI;
    Ref<RectTransform> canvas;  // gives the canvas size
    Ref<GameObject> tutorialUI;

    // Shows the health bar, bound to the roster's boss, and hides the
    // progress. Works while the panel is still hidden (Play raises the room
    // event before it shows the panel).
    void EnterBossRoom();
    // Shows the progress and hides the health bar at once.
    void ClearBossRoom();

    void OnEnable() override;

  private:
    Vector2 sizeCanvas;
    bool reportedNoCanvas = false;
};

}  // namespace zapper
