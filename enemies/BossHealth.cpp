/*
 * Copies the boss's health into an image's fill each frame, once GetBossHealth has found a boss;
 * before that, Update leaves the bar alone.
 */
#include "enemies/BossHealth.h"

#include "enemies/Boss.h"
#include "enemies/EnemyController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/Image.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(BossHealth, [](FieldList<BossHealth>& f) {
    f.Field("healthBar", &BossHealth::healthBar);
});

void BossHealth::Awake() {
    if (!healthBar) healthBar = GetComponent<Image>();
}

void BossHealth::GetBossHealth() {
    EnemyController* roster = EnemyController::enemyManager.Get();
    GameObject* found = roster ? roster->FindBoss() : nullptr;
    // A failed search clears the handle, so Update then does nothing.
    boss = found ? found->GetComponent<Boss>() : nullptr;
}

float BossHealth::FillOf(int currentHp, int maxHp) {
    // Like an image's fill: a boss of 0 full health shows an empty bar.
    if (maxHp == 0) return 0;
    // The casts avoid integer division, which would turn 7 / 10 into 0; the clamp shows health
    // below 0 as an empty bar.
    return Mathf::Clamp01(float(currentHp) / float(maxHp));
}

void BossHealth::Update() {
    Boss* b = boss.Get();
    if (!b) return;
    fillAmount = FillOf(b->GetCurrentHealth(), b->maxHp);
    if (Image* bar = healthBar.Get()) bar->SetFillAmount(fillAmount);
}

}  // namespace zapper
