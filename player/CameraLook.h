#pragma once
// Turns the player's view by dragging, within a half circle
// sideways (yaw 90..270, facing -z at 180) and a narrow band up and down
// (pitch -20..30, positive looks down). The rotation is written every frame on
// the pointer path, so other changes to it do not last.
#include "platform/core/Component.h"

namespace zapper {

class CameraLook : public Component {
    ZAPPER_COMPONENT(CameraLook, Component)
  public:
    static constexpr float kMinYaw = 90, kMaxYaw = 270;
    static constexpr float kMinPitch = -20, kMaxPitch = 30;

    float yaw = 180;           // degrees about world up; set to 180 before the first frame
    float pitch = 0;           // degrees; positive looks down
    float sensitivity = 0.5f;  // degrees per unit of pointer movement (raw axis units)
    // Degrees a drag across the whole screen's width turns, at any size and
    // pixel density; sets `sensitivity` every frame. 0 keeps `sensitivity`
    // as the scene gives it.
    float degreesPerScreenWidth = 0;

    // Degrees of turn per pixel of pointer movement on the current screen.
    float DegreesPerPixel() const;

    void Start() override;
    void Update() override;

    static void Describe(FieldList<CameraLook>& f);

  private:
    void Look(float factor);
    void FollowScreenWidth();
};

}  // namespace zapper
