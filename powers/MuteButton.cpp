/*
 * Tests the robot's kind only after AimedForPress has spent the press, so the sound plays for any
 * robot.
 */
#include "powers/MuteButton.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(MuteButton);

void MuteButton::OnTap() {
    GameObject* robot = AimedForPress(false);
    if (!robot) return;
    PlaySound("Mute");
    auto& enemy = *robot->GetComponent<Enemy>();
    if (enemy.typeEnemy == TypeEnemy::Speaker) enemy.Dead();
}

}  // namespace zapper
