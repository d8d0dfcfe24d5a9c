#pragma once
// A ray in world space: an origin and a unit direction.
#include "platform/core/Math.h"

namespace zapper {

struct Ray {
    Vector3 origin;
    Vector3 direction;  // unit length; zero when built from a zero vector

    Ray() = default;
    Ray(Vector3 origin_, Vector3 direction_)
        : origin(origin_), direction(direction_.Normalized()) {}

    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace zapper
