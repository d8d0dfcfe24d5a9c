#include "player/CameraLook.h"

#include "core/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"

#include <algorithm>

namespace zapper {

void CameraLook::Describe(FieldList<CameraLook>& f) {
    f.Field("yaw", &CameraLook::yaw)
        .Field("pitch", &CameraLook::pitch)
        .Field("sensitivity", &CameraLook::sensitivity)
        .Field("degreesPerScreenWidth", &CameraLook::degreesPerScreenWidth);
}

ZAPPER_DEFINE_COMPONENT(CameraLook, &CameraLook::Describe);

void CameraLook::Start() {
    yaw = 180;
}

float CameraLook::DegreesPerPixel() const {
    if (degreesPerScreenWidth > 0)
        return degreesPerScreenWidth / float(std::max(Screen::width(), 1));
    return Input::kPixelsToAxis * sensitivity;
}

void CameraLook::FollowScreenWidth() {
    // The pointer moves in the screen's own pixels, so a fraction of its
    // width is the same finger movement at any density.
    if (degreesPerScreenWidth > 0) sensitivity = DegreesPerPixel() / Input::kPixelsToAxis;
}

void CameraLook::Update() {
    FollowScreenWidth();
    if (GameManager::isTesting) {
        // Pointer path: turn only while the main button is held; the
        // rotation is written either way.
        Look(Input::GetMouseButton(0) ? sensitivity : 0);
        return;
    }
    // Touch path: follow the first finger while it moves; a finger that is
    // beginning, resting or ending leaves the view untouched this frame.
    if (Input::touchCount() > 0) {
        if (Input::GetTouch(0).phase == TouchPhase::Moved) Look(sensitivity);
        return;
    }
    Look(0);
}

void CameraLook::Look(float factor) {
    pitch = Mathf::Clamp(pitch - Input::GetAxisRaw("Mouse Y") * factor, kMinPitch, kMaxPitch);
    yaw = Mathf::Clamp(yaw + Input::GetAxisRaw("Mouse X") * factor, kMinYaw, kMaxYaw);
    transform().SetRotation(Quaternion::Euler(pitch, yaw, 0));
}

}  // namespace zapper
