/*
 * Keeps a robot that enters in the scene for a short while, no longer solid and with its speed at
 * zero, before its removal.
 */
#include "powers/EnterBlackArea.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(EnterBlackArea);

void EnterBlackArea::OnTriggerEnter(Collider& other) {
    if (!other.CompareTag("Enemy")) return;
    other.SetTrigger(true);
    if (auto* enemy = other.GetComponent<Enemy>()) enemy->speed = 0;
    Destroy(&other.gameObject(), kRemoveDelay);
}

}  // namespace zapper
