/*
 * Picks the world's main camera and converts between screen, viewport and world positions. The
 * screen conversions only scale by the pixel size and leave the projection to the viewport ones.
 * Both directions use the same half-angle tangent and aspect, so they must change together to stay
 * inverses.
 */
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Screen.h"

namespace zapper {

void Camera::Describe(FieldList<Camera>& f) {
    f.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depth", &Camera::depth)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("cullingMask", &Camera::cullingMask);
}

ZAPPER_DEFINE_COMPONENT(Camera, &Camera::Describe);

Camera* Camera::main() {
    World* w = World::CurrentOrNull();
    if (!w) return nullptr;
    // The first object tagged "MainCamera" almost always carries it: asked
    // every frame and on every tap, this finds it without building a list.
    if (GameObject* first = w->FindWithTag("MainCamera"))
        if (Camera* c = first->GetComponent<Camera>(); c && c->enabled()) return c;
    // The first tagged object may have no enabled camera, or a disabled one ahead of an enabled
    // one, so look through them all.
    for (GameObject* o : w->FindAllWithTag("MainCamera"))
        for (Camera* c : o->GetComponents<Camera>())
            if (c->enabled()) return c;
    return nullptr;
}

float Camera::aspect() const {
    return aspect_ > 0 ? aspect_ : float(Screen::width()) / float(Screen::height());
}

int Camera::pixelWidth() const {
    return Screen::width();
}
int Camera::pixelHeight() const {
    return Screen::height();
}

Ray Camera::ViewportPointToRay(Vector3 v) const {
    float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // The point on a plane one unit ahead, in camera space.
    Vector3 local{(2 * v.x - 1) * tanHalf * aspect(), (2 * v.y - 1) * tanHalf, 1};
    Quaternion r = transform().rotation();
    // local has z = 1, so scaling it by nearClipPlane lands on the near plane: with 0.3, local (2,
    // 0, 1) starts the ray at (0.6, 0, 0.3) in camera space.
    Vector3 origin = transform().position() + r * (local * nearClipPlane);
    return Ray(origin, r * local);
}

Ray Camera::ScreenPointToRay(Vector3 s) const {
    return ViewportPointToRay({s.x / float(pixelWidth()), s.y / float(pixelHeight()), 0});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 local = transform().rotation().Inverse() * (world - transform().position());
    float tanHalf = Mathf::Tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    // A point level with the camera has no projection; the centre with z 0 stands for it and
    // avoids a division by zero.
    if (local.z == 0) return {0.5f, 0.5f, 0};
    // Behind the camera the negative z mirrors x and y, so callers must check the returned z.
    float x = local.x / (local.z * tanHalf * aspect());
    float y = local.y / (local.z * tanHalf);
    return {(x + 1) * 0.5f, (y + 1) * 0.5f, local.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * float(pixelWidth()), v.y * float(pixelHeight()), v.z};
}

}  // namespace zapper
