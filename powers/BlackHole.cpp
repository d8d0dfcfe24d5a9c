/*
 * Queries the sphere anew on every physics step, so a body that drifts in or out gains or loses
 * the pull by the next step.
 */
#include "powers/BlackHole.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(BlackHole, [](FieldList<BlackHole>& f) {
    f.Field("fullRadius", &BlackHole::fullRadius);
    f.Field("fullForce", &BlackHole::fullForce);
});

void BlackHole::FixedUpdate() {
    const Vector3 centre = transform().position();
    Physics::OverlapSphere(centre, fullRadius, inside_);
    for (Collider* collider : inside_) {
        auto* body = collider->GetComponent<Rigidbody>();
        if (!body) continue;
        // The offset is not normalised, so it carries the distance: 2 units away, with fullForce
        // 120 and a 0.02 s step, the force is 2 × 120 × 0.02 = 4.8.
        body->AddForce((centre - body->position()) * (fullForce * Time::fixedDeltaTime()),
                       ForceMode::Force);
    }
}

}  // namespace zapper
