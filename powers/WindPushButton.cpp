/*
 * A press gives the aimed robot's rigid body two impulses, one sideways and one turning. The sound
 * plays as soon as there is a robot, before the body is looked up.
 */
#include "powers/WindPushButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(WindPushButton, [](FieldList<WindPushButton>& f) {
    f.Field("windForce", &WindPushButton::windForce);
});

void WindPushButton::OnTap() {
    GameObject* robot = AimedForPress(true);
    if (!robot) return;
    PlaySound("WinPush");
    // A draw of 0 gives -1 and anything else +1, so chance changes the direction of the push and
    // not its strength.
    const float side = Random::Range(0, 2) == 0 ? -1.0f : 1.0f;
    // Every robot carries a rigid body; one without cannot be pushed.
    auto* body = robot->GetComponent<Rigidbody>();
    if (!body) return;
    body->AddForce(robot->transform().right() * (windForce * side), ForceMode::Impulse);
    body->AddTorque(Vector3::up() * kSpinImpulse, ForceMode::Impulse);
}

}  // namespace zapper
