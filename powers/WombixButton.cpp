/*
 * A press picks a launch height and impulse from the kind of robot aimed at, spawns the character
 * and pushes it toward the robot's position at that moment. Nothing steers it afterwards.
 */
#include "powers/WombixButton.h"

#include "enemies/Enemy.h"
#include "enemies/TvNormal.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(WombixButton, [](FieldList<WombixButton>& f) {
    f.Field("wombixObject", &WombixButton::wombixObject);
    f.Field("startPos", &WombixButton::startPos);
    f.Field("force", &WombixButton::force);
});

void WombixButton::OnTap() {
    GameObject* robot = AimedForPress(true);
    if (!robot) return;
    auto* tv = robot->GetComponent<TvNormal>();
    const auto& enemy = *robot->GetComponent<Enemy>();
    float y = 2.2f;
    // Set again on each throw, since the field outlives the press: the 70 of a flying target would
    // otherwise carry over to the next one.
    force = 30;
    // Tested before the flying type, so an ally gets 2.5 and 30 whatever its type.
    if (tv && tv->status == Status::Ally) {
        y = 2.5f;
    } else if (enemy.typeEnemy == TypeEnemy::Fly) {
        y = 3.5f;
        force = 70;
    }
    const Vector3 here = transform().position();
    startPos = {here.x, y, here.z - kLaunchOffsetZ};
    GameObject* thrown = Instantiate(wombixObject, startPos, Quaternion::Euler(0, 180, 0));
    if (!thrown) return;
    // The direction is normalized, so distance does not change the strength of the throw.
    if (auto* body = thrown->GetComponent<Rigidbody>())
        body->AddForce((robot->transform().position() - startPos).Normalized() * force,
                       ForceMode::Impulse);
}

}  // namespace zapper
