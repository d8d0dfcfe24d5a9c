#include "player/RayBehavior.h"

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerBehavior.h"

namespace zapper {

ZAPPER_DEFINE_COMPONENT(RayBehavior, [](FieldList<RayBehavior>& f) {
    f.Field("matDefaut", &RayBehavior::matDefaut);
    f.Field("matHit", &RayBehavior::matHit);
    f.Field("remotePos", &RayBehavior::remotePos);
    f.Field("layer", &RayBehavior::layer);
    f.Field("targetMark", &RayBehavior::targetMark);
});

void RayBehavior::Start() {
    player = FindObjectOfType<PlayerBehavior>();
    mesh = GetComponent<MeshRenderer>();
    if (MeshRenderer* m = mesh.Get()) m->SetMaterial(matDefaut);
}

void RayBehavior::RaycastDetect() {
    PlayerBehavior* walker = player.Get();
    // While the player walks the beam keeps its last look and record.
    if (walker && walker->isMoving) return;
    GameObject* tip = remotePos.Get();
    if (!tip) return;
    const float reach = 2 * transform().localScale().y;
    RaycastHit hit;
    if (Physics::Raycast(tip->transform().position(), tip->transform().forward(), hit, reach,
                         layer.mask, QueryTriggerInteraction::Ignore)) {
        hitInfo = hit;
        GameObject* target = hit.gameObject();
        Enemy* enemy = target ? target->GetComponent<Enemy>() : nullptr;
        // Not a robot, or a robot of another room: the look stays as it was.
        if (!enemy || !walker || enemy->roomId != walker->idRoomIn) return;
        if (MeshRenderer* m = mesh.Get()) m->SetMaterial(matHit);
        isHit = true;
    } else {
        if (MeshRenderer* m = mesh.Get()) m->SetMaterial(matDefaut);
        isHit = false;
    }
}

void RayBehavior::ShowMark() {
    GameObject* mark = targetMark.Get();
    if (!mark) return;
    Collider* collider = isHit ? hitInfo.collider() : nullptr;
    GameObject* robot = collider ? &collider->gameObject() : nullptr;
    const auto& parts = mark->transform().children();
    // With nothing marked the parts wait far below the floor: switching the
    // mark on and off with every change of target would register and drop
    // its renderers each time, and steady play is kept off the heap.
    if (!robot) {
        for (Transform* part : parts) part->SetPosition(kParked);
        return;
    }
    const Vector3 feet = robot->transform().position();
    if (parts.size() > 0) parts[0]->SetPosition({feet.x, 0.03f, feet.z});
    if (parts.size() > 1) parts[1]->SetPosition(hitInfo.point);
    // Over the head whatever the robot's size: a grown robot is taller.
    if (parts.size() > 2)
        parts[2]->SetPosition(feet + Vector3{0, 2.0f * robot->transform().lossyScale().y, 0});
}

}  // namespace zapper
