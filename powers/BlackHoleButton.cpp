#include "powers/BlackHoleButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(BlackHoleButton, [](FieldList<BlackHoleButton>& f) {
    f.Field("blackHole", &BlackHoleButton::blackHole);
});

void BlackHoleButton::OnTap() {
    GameObject* robot = AimedForPress(true);
    if (!robot) return;
    PlaySound("CreatBlackHold");
    // The robot's position relative to its parent; robots sit at the root of
    // a level, where that is their world position.
    const Vector3 p = robot->transform().localPosition();
    const float r = Random::Range(-kHoleJitter, kHoleJitter);
    GameObject* hole =
        Instantiate(blackHole, {p.x + r, kHoleHeight, p.z + kHoleAhead}, Quaternion::identity());
    if (hole) Destroy(hole, kHoleLifetime);
}

}  // namespace zapper
