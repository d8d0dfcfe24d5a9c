/*
 * Picks a height by the robot's kind, sends the robot to a new wander point for that height, then
 * starts the mood change.
 */
#include "powers/ChangeStatusButton.h"

#include "enemies/Enemy.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(ChangeStatusButton, [](FieldList<ChangeStatusButton>& f) {
    f.Field("height", &ChangeStatusButton::height);
});

void ChangeStatusButton::OnTap() {
    GameObject* robot = AimedForPress(false);
    if (!robot) return;
    // A switched-off robot takes the press and the feedback, nothing else.
    if (robot->GetComponent<Enemy>()->isOff) return;
    PlaySound("SwitchChannel");
    // A robot without this component has no wander point or mood to change here, so its press ends
    // with the sound.
    auto* tv = robot->GetComponent<TvNormal>();
    if (!tv) return;
    if (tv->typeEnemy == TypeEnemy::Ground)
        height = robot->transform().position().y;
    else if (tv->typeEnemy == TypeEnemy::Fly)
        height = kFlyHeight;
    tv->GetRandomPosition(height);
    if (tv->typeEnemy != TypeEnemy::Speaker) StartCoroutine(TvNormal::TransisionStatus(tv));
}

}  // namespace zapper
