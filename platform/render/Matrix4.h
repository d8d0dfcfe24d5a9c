#pragma once
// A 4 × 4 matrix for drawing, column-major as OpenGL takes it (m[col * 4 +
// row]). Only the renderer uses it; game code works with positions and
// rotations.
#include "platform/core/Math.h"

namespace zapper {

struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    // Translation × rotation × scale: the engine's placement of an object
    // (Transform::TransformPoint applies the same three in that order).
    static Matrix4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    // World to camera space: +x right, +y up, +z ahead of the camera (left-handed).
    static Matrix4 View(Vector3 cameraPosition, Quaternion cameraRotation);
    // Camera space (left-handed, +z ahead) to OpenGL's clip space, where the
    // near plane maps to depth -1 and the far plane to +1.
    static Matrix4 Perspective(float fovYDegrees, float aspect, float near, float far);

    Matrix4 operator*(const Matrix4& o) const;
    Vector3 MultiplyPoint(Vector3 p) const;  // with the divide by w
};

// The upper 3 × 3 of a placement's inverse transpose, column-major: turns
// local normals into world normals under non-uniform scale.
void NormalMatrix(Quaternion rotation, Vector3 scale, float out[9]);

}  // namespace zapper
