/*
 * Turns the body's gravity off in Start and back on in Dead; Start and Update replace TvNormal's
 * and so repeat its steps.
 */
#include "enemies/TvFly.h"

#include "platform/core/GameObject.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(TvFly);

void TvFly::Start() {
    rigi = GetComponent<Rigidbody>();
    if (Rigidbody* body = rigi.Get()) body->SetUseGravity(false);
    AllStatus();
    SubscribeToLose();
}

void TvFly::Update() {
    ChaseEnemy();
    Movement();
}

void TvFly::Dead() {
    if (Rigidbody* body = rigi.Get()) body->SetUseGravity(true);
    TvNormal::Dead();
}

}  // namespace zapper
