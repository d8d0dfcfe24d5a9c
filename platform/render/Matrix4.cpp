#include "platform/render/Matrix4.h"

namespace zapper {

namespace {
// Columns of the rotation matrix of `q`: the images of x, y and z.
void RotationColumns(Quaternion q, Vector3 cols[3]) {
    cols[0] = q * Vector3::right();
    cols[1] = q * Vector3::up();
    cols[2] = q * Vector3::forward();
}
}  // namespace

Matrix4 Matrix4::TRS(Vector3 p, Quaternion r, Vector3 s) {
    Vector3 c[3];
    RotationColumns(r, c);
    const float sc[3] = {s.x, s.y, s.z};
    Matrix4 out;
    for (int i = 0; i < 3; ++i) {
        out.m[i * 4 + 0] = c[i].x * sc[i];
        out.m[i * 4 + 1] = c[i].y * sc[i];
        out.m[i * 4 + 2] = c[i].z * sc[i];
        out.m[i * 4 + 3] = 0;
    }
    out.m[12] = p.x;
    out.m[13] = p.y;
    out.m[14] = p.z;
    out.m[15] = 1;
    return out;
}

Matrix4 Matrix4::View(Vector3 p, Quaternion r) {
    // The inverse of a rigid placement: the rotation's transpose, and the
    // position carried through it.
    Vector3 c[3];
    RotationColumns(r, c);
    Matrix4 out;
    for (int row = 0; row < 3; ++row) {
        out.m[0 * 4 + row] = c[row].x;
        out.m[1 * 4 + row] = c[row].y;
        out.m[2 * 4 + row] = c[row].z;
        out.m[3 * 4 + row] = -Vector3::Dot(c[row], p);
    }
    out.m[3] = out.m[7] = out.m[11] = 0;
    out.m[15] = 1;
    return out;
}

Matrix4 Matrix4::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / Mathf::Tan(fovY * 0.5f * Mathf::Deg2Rad);
    Matrix4 out;
    for (float& v : out.m) v = 0;
    out.m[0] = t / aspect;
    out.m[5] = t;
    // Camera space looks along +z, clip space along -z: w takes +z, and z
    // maps near..far to -1..1 without the usual negation.
    out.m[10] = (f + n) / (f - n);
    out.m[11] = 1;
    out.m[14] = -2 * f * n / (f - n);
    return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
    Matrix4 out;
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[col * 4 + k];
            out.m[col * 4 + row] = s;
        }
    return out;
}

Vector3 Matrix4::MultiplyPoint(Vector3 p) const {
    float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
    float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
    float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    if (w == 0) return {x, y, z};
    return {x / w, y / w, z / w};
}

void NormalMatrix(Quaternion r, Vector3 s, float out[9]) {
    // (R S)^-T = R S^-1: each rotated axis divided by its scale.
    Vector3 c[3];
    RotationColumns(r, c);
    const float sc[3] = {s.x, s.y, s.z};
    for (int i = 0; i < 3; ++i) {
        float inv = sc[i] == 0 ? 0 : 1 / sc[i];
        out[i * 3 + 0] = c[i].x * inv;
        out[i * 3 + 1] = c[i].y * inv;
        out[i * 3 + 2] = c[i].z * inv;
    }
}

}  // namespace zapper
