#pragma once
// The boss's health bar: every frame its fill is the boss's health left over
// its full health. It keeps the boss it found; once the boss is gone the bar
// keeps its last value.
#include "platform/core/Component.h"

namespace zapper {

class Boss;
class Image;

class BossHealth : public Component {
    ZAPPER_COMPONENT(BossHealth, Component)
  public:
    Ref<Image> healthBar;  // the bar; the image on the same object unless the scene names one
    Ref<Boss> boss;        // the boss the bar shows
    float fillAmount = 1;  // the fill last given to the bar, 0..1

    // boss ← the Boss of the roster's FindBoss. Called by the boss panel
    // when the player enters the boss room.
    void GetBossHealth();
    // currentHp ÷ maxHp in floating point: 10 points at 7 show 0.7.
    static float FillOf(int currentHp, int maxHp);

    void Awake() override;
    void Update() override;
};

}  // namespace zapper
