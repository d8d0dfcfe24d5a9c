#pragma once
// The boss: not a robot (no Enemy component, no room, not counted by the
// roster's scans). While enabled it summons a crazy robot every `timeSpwan`
// seconds; each completed allied attack on it takes one health point; at 0
// it dies, kills every hostile robot and disappears half a second later.
#include <vector>

#include "platform/animation/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/TemplateRef.h"

namespace zapper {

class Boss : public Component {
    ZAPPER_COMPONENT(Boss, Component)
  public:
    Ref<Animation> anim;                 // its own player, taken before its first enabled frame
    int maxHp = 0;                       // health at the start
    float timeSpwan = 0;                 // seconds between the starts of two summons
    std::vector<TemplateRef> enemyList;  // the last template is never drawn
    float botSize = 1;                   // uniform scale of each summoned robot

    void GetAttack() { --currentHp; }
    int GetCurrentHealth() const { return currentHp; }
    // One summon: clip "Angry" and its wait, then a crazy copy ahead of the boss.
    Routine SpwanEnemy();
    // Sound "boss_die", the roster kills every hostile robot, the boss object
    // goes 0.5 s later. Runs again every frame until the object is gone.
    void Dead();
    // Handler of the hub's lose event: no new summon starts.
    void PlayerLose();

    void Start() override;
    void Update() override;

  private:
    int currentHp = 0;
    float timer = 0;  // since the last summon started
    bool playerIsDead = false;
};

}  // namespace zapper
