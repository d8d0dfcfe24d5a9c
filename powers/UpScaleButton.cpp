/*
 * A press shrinks the aimed robot at once, lets a tween carry it past its old size and lowers its
 * speed. Without a robot nothing happens, not even the sound.
 */
#include "powers/UpScaleButton.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(UpScaleButton, [](FieldList<UpScaleButton>& f) {
    f.Field("speedReduce", &UpScaleButton::speedReduce);
    f.Field("upScaleValue", &UpScaleButton::upScaleValue);
    f.Field("storeScaleValue", &UpScaleButton::storeScaleValue);
});

void UpScaleButton::OnTap() {
    GameObject* robot = AimedForPress(false);
    if (!robot) return;
    PlaySound("bigger");
    storeScaleValue = robot->transform().localScale();
    robot->transform().SetLocalScale(storeScaleValue * (2.0f / 3.0f));
    // Computed from the stored scale, not the shrunken one: with 0.2, a robot at 1 drops to 0.667
    // and ends at 1.2.
    const Vector3 grown = storeScaleValue + Vector3(upScaleValue, upScaleValue, upScaleValue);
    Tween::Scale(robot, grown, kPopSeconds).SetEase(Ease::OutCubic);
    auto& enemy = *robot->GetComponent<Enemy>();
    // The strict test keeps the speed above zero: at 0.2 a press, 0.5 falls to 0.3, then to 0.1,
    // and stays there.
    if (enemy.speed > speedReduce) enemy.speed -= speedReduce;
}

}  // namespace zapper
