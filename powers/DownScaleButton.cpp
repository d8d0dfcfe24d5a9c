/*
 * Each accepted press adds speed at once, while the shrink plays slightly later as a delayed
 * tween.
 */
#include "powers/DownScaleButton.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(DownScaleButton, [](FieldList<DownScaleButton>& f) {
    f.Field("speedIncrease", &DownScaleButton::speedIncrease);
    f.Field("downScaleValue", &DownScaleButton::downScaleValue);
    f.Field("storeScaleValue", &DownScaleButton::storeScaleValue);
});

void DownScaleButton::OnTap() {
    GameObject* robot = AimedForPress(false);
    if (!robot) return;
    PlaySound("smaller");
    // Keeps the x scale above downScaleValue, hence positive: with 0.2, a scale of 0.5 shrinks to
    // 0.3, which is under the limit of 0.4 and shrinks no further.
    if (robot->transform().localScale().x > 2 * downScaleValue) {
        storeScaleValue = robot->transform().localScale();
        const Vector3 shrunk =
            storeScaleValue - Vector3(downScaleValue, downScaleValue, downScaleValue);
        Tween::Scale(robot, shrunk, kShrinkSeconds).SetEase(Ease::InBack).SetDelay(kShrinkDelay);
    }
    robot->GetComponent<Enemy>()->speed += speedIncrease;
}

}  // namespace zapper
