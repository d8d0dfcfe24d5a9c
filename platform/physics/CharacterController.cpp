/*
 * Moves an upright capsule on request and records what it touched and how fast it really went.
 * Move hands the motion to the physics backend when the collider is registered there, and
 * otherwise shifts the transform directly. The flags and velocity it stores last until the next
 * Move.
 */
#include "platform/physics/CharacterController.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/detail/Backend.h"

namespace zapper {

void CharacterController::Describe(FieldList<CharacterController>& f) {
    f.Field("center", &CharacterController::center_)
        .Field("radius", &CharacterController::radius_)
        .Expect(0, kNoUpperBound)
        .Field("height", &CharacterController::height_)
        .Field("slopeLimit", &CharacterController::slopeLimit_)
        .Field("stepOffset", &CharacterController::stepOffset_)
        .Field("skinWidth", &CharacterController::skinWidth_)
        .Field("minMoveDistance", &CharacterController::minMoveDistance_);
}

ZAPPER_DEFINE_COMPONENT(CharacterController, &CharacterController::Describe);

void CharacterController::SetCenter(Vector3 c) {
    center_ = c;
    ShapeChanged();
}
void CharacterController::SetRadius(float r) {
    radius_ = r;
    ShapeChanged();
}
void CharacterController::SetHeight(float h) {
    height_ = h;
    ShapeChanged();
}

Collider::ShapeSpec CharacterController::Shape() const {
    ShapeSpec s;
    s.kind = ShapeSpec::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    s.height = height_;
    s.direction = 1;
    s.upright = true;
    return s;
}

int CharacterController::Move(Vector3 motion) {
    // A motion that is too short also clears the flags, so isGrounded reads false after it. With
    // the default 0.001, a motion of 0.0005 stops here.
    if (motion.Magnitude() < minMoveDistance_) {
        flags_ = kCollidedNone;
        velocity_ = Vector3::zero();
        return flags_;
    }
    Vector3 before = transform().position();
    if (physics_detail::ColliderRec* rec = record()) {
        // The default skin width of 0.08 is cut to 0.01, while 0.005 is used as it is.
        float gap = std::clamp(skinWidth_, 0.0f, 0.01f);
        flags_ = rec->backend->MoveController(*rec, motion, gap);
    } else {
        flags_ = kCollidedNone;
        transform().SetPosition(before + motion);
    }
    float dt = World::CurrentOrNull() ? Time::deltaTime() : 0;
    // Measured from the distance covered, not the one requested: asked for 1 unit but stopped
    // after 0.25 in a 0.05 s frame, it reads 5. A zero frame time gives zero instead of a
    // division.
    velocity_ = dt > 0 ? (transform().position() - before) / dt : Vector3::zero();
    return flags_;
}

}  // namespace zapper
