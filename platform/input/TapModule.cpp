#include "platform/input/TapModule.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace zapper {

void TapModule::Taps(World&) {
    if (!Input::GetMouseButtonDown(0)) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay(Input::mousePosition());
    RaycastHit hit;
    unsigned mask = LayerMask::kDefaultRaycastLayers & camera->cullingMask;
    if (!Physics::Raycast(ray, hit, camera->farClipPlane - camera->nearClipPlane, mask)) return;
    GameObject* target = hit.gameObject();
    if (!target) return;
    // Handlers may deactivate the object or disable one another.
    for (size_t i = 0; i < target->components().size(); ++i) {
        if (!target->activeInHierarchy()) return;
        Component* c = target->components()[i].get();
        if (c && c->enabled()) c->OnMouseDown();
    }
}

}  // namespace zapper
