#include "platform/input/TapModule.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/TapFilter.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace zapper {

void TapModule::Taps(World& world) {
    if (!Input::GetMouseButtonDown(0)) return;
    Vector3 pointer = Input::mousePosition();
    // A press on the interface drawn over the world is not a tap on the world.
    if (ITapFilter* filter = world.GetModule<ITapFilter>())
        if (filter->ClaimsPointer({pointer.x, pointer.y})) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Ray ray = camera->ScreenPointToRay(pointer);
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
