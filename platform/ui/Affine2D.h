#pragma once
// A 2D affine map (rotation, scale, translation): p' = (a·x + c·y + tx, b·x + d·y + ty).
#include <cmath>

#include "platform/core/Math.h"

namespace zapper {

struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // This map after `inner`: (this ∘ inner)(p) = this(inner(p)).
    Affine2D operator*(const Affine2D& inner) const {
        return {a * inner.a + c * inner.b,        b * inner.a + d * inner.b,
                a * inner.c + c * inner.d,        b * inner.c + d * inner.d,
                a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // False (and `out` untouched) when the map squashes the plane to a line.
    bool Inverse(Affine2D& out) const {
        float det = Determinant();
        if (std::fabs(det) < 1e-12f) return false;
        float inv = 1 / det;
        out = {
            d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
        return true;
    }

    static Affine2D Translation(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine2D Scale(Vector2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine2D RotationDegrees(float deg) {
        float r = deg * Mathf::Deg2Rad;
        float cs = Mathf::Cos(r), sn = Mathf::Sin(r);
        return {cs, sn, -sn, cs, 0, 0};
    }
};

}  // namespace zapper
