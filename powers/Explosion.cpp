/*
 * Waits for a hard enough contact, then pushes the bodies around it and removes its own object
 * last.
 */
#include "powers/Explosion.h"

#include "core/SoundPlayer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Explosion, [](FieldList<Explosion>& f) {
    f.Field("triggerForce", &Explosion::triggerForce);
    f.Field("explosionRadius", &Explosion::explosionRadius);
    f.Field("explosionForce", &Explosion::explosionForce);
});

void Explosion::OnCollisionEnter(const Collision& collision) {
    // The threshold is inclusive: with triggerForce 0.5, a contact at exactly 0.5 units per second
    // sets it off, and a softer one leaves it armed for the next.
    if (exploded_ || collision.relativeVelocity.Magnitude() < triggerForce) return;
    exploded_ = true;
    const Vector3 centre = transform().position();
    Physics::OverlapSphere(centre, explosionRadius, inside_);
    // The loop runs per collider, so an object with two of them in the sphere is pushed twice.
    for (Collider* collider : inside_)
        if (auto* body = collider->GetComponent<Rigidbody>())
            body->AddExplosionForce(explosionForce, centre, explosionRadius, 0, ForceMode::Force);
    SoundPlayer::PlayCurrent("Explosion");
    Destroy(&gameObject());
}

}  // namespace zapper
