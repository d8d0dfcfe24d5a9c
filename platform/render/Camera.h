#pragma once
// A perspective camera looking along its object's forward axis (+z), with +y
// up and +x right on the screen. Screen points are in pixels from the
// bottom-left corner (as Input gives them); viewport points run 0..1 across
// the screen. The aspect ratio is the screen's unless set.
// Scene fields: fieldOfView, nearClipPlane, farClipPlane, depth,
// backgroundColor, cullingMask.
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/physics/Ray.h"

namespace zapper {

class Camera final : public Component {
    ZAPPER_COMPONENT(Camera, Component)
  public:
    // The first enabled camera on an active object tagged "MainCamera", in
    // creation order; null when there is none.
    static Camera* main();

    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;  // world units
    float farClipPlane = 1000;   // world units
    float depth = 0;             // draw order among cameras, lower first
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
    unsigned cullingMask = LayerMask::kAll;  // layers drawn and tapped

    // Width over height: the screen's, unless SetAspect was called.
    float aspect() const;
    void SetAspect(float a) { aspect_ = a; }
    void ResetAspect() { aspect_ = 0; }
    int pixelWidth() const;
    int pixelHeight() const;

    // The ray from the camera through a screen point (x, y in pixels; z
    // ignored), starting on the near plane.
    Ray ScreenPointToRay(Vector3 screenPoint) const;
    Ray ViewportPointToRay(Vector3 viewportPoint) const;
    // x, y in pixels (or 0..1 for the viewport) and z the distance in front
    // of the camera along its forward axis (negative behind it).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;

    static void Describe(FieldList<Camera>& f);

  private:
    float aspect_ = 0;  // 0: the screen's
};

}  // namespace zapper
