#pragma once
// A character controller: an upright capsule moved only by Move, which slides
// along what it meets and applies no gravity. It collides with every
// non-trigger collider whose layer collides with its own, and counts as a
// kinematic rigid body for triggers, so a robot's trigger meeting the player
// reports OnTriggerEnter on both sides. Dynamic bodies bump into it.
// Scene fields: center, radius, height, slopeLimit, stepOffset, skinWidth,
// minMoveDistance (slopeLimit and stepOffset are kept for content; see Move).
#include "platform/physics/Collider.h"

namespace zapper {

// Where the last Move touched something, relative to the capsule.
enum CollisionFlags : int {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

class CharacterController final : public Collider {
    ZAPPER_COMPONENT(CharacterController, Collider)
  public:
    // Moves by `motion` (world units), stopping at colliders and sliding the
    // rest of the motion along their surfaces (up to four contacts). A motion
    // shorter than minMoveDistance does nothing. The capsule never rotates and
    // never climbs steps by itself. Returns the CollisionFlags of this move.
    // Without a physics module the object simply moves by `motion`.
    int Move(Vector3 motion);

    // The last Move touched something below the capsule's lower cap centre.
    bool isGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    int collisionFlags() const { return flags_; }
    // Displacement of the last Move over the frame time, world units per second.
    Vector3 velocity() const { return velocity_; }

    Vector3 center() const { return center_; }
    void SetCenter(Vector3 c);
    float radius() const { return radius_; }
    void SetRadius(float r);
    float height() const { return height_; }
    void SetHeight(float h);
    float skinWidth() const { return skinWidth_; }
    float minMoveDistance() const { return minMoveDistance_; }

    ShapeSpec Shape() const override;
    static void Describe(FieldList<CharacterController>& f);

  private:
    Vector3 center_;
    float radius_ = 0.5f;      // local units
    float height_ = 2;         // local units, caps included
    float slopeLimit_ = 45;    // degrees (content only)
    float stepOffset_ = 0.3f;  // world units (content only)
    float skinWidth_ = 0.08f;  // world units; the gap kept to surfaces is min(skinWidth, 0.01)
    float minMoveDistance_ = 0.001f;
    int flags_ = kCollidedNone;
    Vector3 velocity_;
};

}  // namespace zapper
