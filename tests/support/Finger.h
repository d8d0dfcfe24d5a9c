// A finger on the screen for the tests that play a level as a person does:
// every action is a pointer event queued on the input module, one frame at a
// time, placed by reading where things are. Header only, like the other
// helpers the test programs share across folders.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "enemies/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputModule.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraLook.h"
#include "player/RayBehavior.h"

namespace zapper::testing {

// The robots of `room` still in the fight: one taken out is tagged otherwise.
inline std::vector<Ref<GameObject>> HostileRobotsOf(int room) {
    std::vector<Ref<GameObject>> out;
    for (GameObject* o : World::Current().FindAllWithTag("Enemy"))
        if (Enemy* e = o->GetComponent<Enemy>(); e && e->roomId == room) out.emplace_back(o);
    return out;
}

// The drag, in pixels, that turns the view so that the beam, which leaves the
// remote's tip along the view's forward axis, runs through `point`. The tip
// swings with the view, so the turn is solved for the tip where it will be.
inline Vector2 AimDrag(Vector3 point, const CameraLook& look, const RayBehavior& beam) {
    const Transform& view = look.transform();
    const Vector3 tipInView = view.InverseTransformPoint(beam.remotePos->transform().position());
    float yaw = look.yaw, pitch = look.pitch;
    for (int i = 0; i < 8; ++i) {
        const Vector3 tip = view.position() + Quaternion::Euler(pitch, yaw, 0) * tipInView;
        const Vector3 dir = (point - tip).Normalized();
        yaw = Mathf::Heading(dir.x, dir.z);
        pitch = -std::asin(dir.y) * Mathf::Rad2Deg;
    }
    const float perPixel = look.DegreesPerPixel();
    return {Mathf::DeltaAngle(look.yaw, yaw) / perPixel, -(pitch - look.pitch) / perPixel};
}

class Finger {
  public:
    static constexpr double kFrame = 1.0 / 60;

    // Drags start halfway across, `dragHeight` of the screen's height up: a
    // spot of the view the level under test leaves free of canvas elements.
    Finger(World& world, float dragHeight)
        : world_(world), input_(*world.GetModule<InputModule>()), dragHeight_(dragHeight) {}

    void Frames(int n) { world_.RunFrames(n, kFrame); }
    void Seconds(double s) { Frames(int(s * 60 + 0.5)); }

    // Presses and releases over the centre of a canvas element.
    void TapElement(const GameObject& element) {
        RectTransform* rect = element.GetComponent<RectTransform>();
        ASSERT_NE(rect, nullptr) << element.name();
        Vector2 corners[4];
        rect->GetScreenCorners(corners);
        const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
        ASSERT_GT(centre.x, 0);
        ASSERT_LT(centre.x, float(Screen::width()));
        ASSERT_GT(centre.y, 0);
        ASSERT_LT(centre.y, float(Screen::height()));
        input_.QueueMouseMove(centre);
        Frames(1);
        input_.QueueMouseDown(0);
        Frames(1);
        input_.QueueMouseUp(0);
        Frames(2);
    }

    // Taps a world object (a power button of the remote) where the camera shows it.
    void TapWorld(const GameObject& object) {
        Vector3 p = Camera::main()->WorldToScreenPoint(object.transform().position());
        input_.QueueTap({p.x, p.y});
        Frames(3);
    }

    // Presses, drags by (dx, dy) pixels over `steps` frames and lets go.
    void Drag(float dx, float dy, int steps = 8) {
        const Vector2 at{Screen::width() * 0.5f, Screen::height() * dragHeight_};
        input_.QueueMouseMove(at);
        Frames(1);
        input_.QueueMouseDown(0);
        Frames(1);
        for (int i = 1; i <= steps; ++i) {
            input_.QueueMouseMove(at + Vector2{dx, dy} * (float(i) / float(steps)));
            Frames(1);
        }
        input_.QueueMouseUp(0);
        Frames(1);
    }

    // Turns the view so that the beam runs through `point`.
    void AimAt(Vector3 point, const CameraLook& look, const RayBehavior& beam) {
        const Vector2 drag = AimDrag(point, look, beam);
        Drag(drag.x, drag.y);
    }

  private:
    World& world_;
    InputModule& input_;
    float dragHeight_;
};

}  // namespace zapper::testing
