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

    void Start() override;
    void Update() override;

    static void Describe(FieldList<CameraLook>& f);

  private:
    void Look(float factor);
};

}  // namespace zapper
