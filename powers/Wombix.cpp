/*
 * Turns the thrown object a fixed step each frame until a collision clears isShoting, and destroys
 * what it touches if that is tagged "Enemy". The flag gates only the spin: OnCollisionEnter does
 * not consult it, so contacts count after landing too.
 */
#include "powers/Wombix.h"

#include "core/SoundPlayer.h"
#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(Wombix, [](FieldList<Wombix>& f) {
    f.Field("effectHit", &Wombix::effectHit);
    f.Field("isShoting", &Wombix::isShoting);
});

void Wombix::Awake() {
    isShoting = true;
}

void Wombix::Update() {
    // The step is per frame, so a full turn takes 36 frames at any frame rate.
    if (!isShoting) return;
    // About the world's up axis through its own position: only the rotation changes.
    transform().SetRotation(Quaternion::AngleAxis(kSpinPerFrame, Vector3::up()) *
                            transform().rotation());
}

void Wombix::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject();
    if (!other) return;
    if (!other->CompareTag("Enemy")) {
        isShoting = false;
        // Clears whatever angle the spin had reached at the moment of contact.
        transform().SetRotation(Quaternion::identity());
        return;
    }
    Instantiate(effectHit, transform().position(), Quaternion::identity());
    SoundPlayer::PlayCurrent("Explosion");
    auto* enemy = other->GetComponent<Enemy>();
    // Read before the robot is destroyed. A tagged object without an Enemy component counts as not
    // flying.
    const bool flyer = enemy && enemy->typeEnemy == TypeEnemy::Fly;
    Destroy(other);
    isShoting = false;
    if (flyer) Destroy(&gameObject(), kGoneAfterFlyer);
}

}  // namespace zapper
