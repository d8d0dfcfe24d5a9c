/*
 * Stops the robot first, so that it does not walk out of the effects in the moment before its
 * removal.
 */
#include "powers/LaserButton.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(LaserButton, [](FieldList<LaserButton>& f) {
    f.Field("laserEffect", &LaserButton::laserEffect);
    f.Field("smokeEffect", &LaserButton::smokeEffect);
});

void LaserButton::OnTap() {
    GameObject* robot = AimedForPress(true);
    if (!robot) return;
    PlaySound("Laser");
    robot->GetComponent<Enemy>()->speed = 0;
    const Vector3 at = robot->transform().position();
    Instantiate(laserEffect, at, Quaternion::identity());
    GameObject* smoke = Instantiate(smokeEffect, at, Quaternion::identity());
    Destroy(robot, kRobotRemoveDelay);
    // Counted from the press, like the robot's delay, so the smoke stays about 0.9 s after the
    // robot is gone.
    if (smoke) Destroy(smoke, kSmokeLifetime);
}

}  // namespace zapper
