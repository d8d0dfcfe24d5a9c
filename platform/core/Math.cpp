#include "platform/core/Math.h"

#include <algorithm>

namespace zapper {

bool Vector2::operator==(const Vector2& o) const {
    float dx = x - o.x, dy = y - o.y;
    return dx * dx + dy * dy < 1e-10f;
}

bool Vector3::operator==(const Vector3& o) const {
    // NaN makes the comparison false, which is the rule we want.
    return (*this - o).SqrMagnitude() < 1e-10f;
}

Vector3 Vector3::Normalized() const {
    float m = Magnitude();
    if (m > 1e-5f) return *this / m;
    return zero();
}

Vector3 Vector3::Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
    t = Mathf::Clamp01(t);
    return a + (b - a) * t;
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float sq = d.SqrMagnitude();
    if (sq == 0 || (maxDelta >= 0 && sq <= maxDelta * maxDelta)) return target;
    float m = std::sqrt(sq);
    return current + d / m * maxDelta;
}

Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
    Vector3 n = axis.Normalized();
    // No turn, as Euler's unused axes mostly are: Sin(+0) is +0 and Cos(+0)
    // is 1 exactly, so the result is the same to the bit without them.
    if (deg == 0 && !std::signbit(deg)) return {n.x * 0.0f, n.y * 0.0f, n.z * 0.0f, 1.0f};
    float h = deg * Mathf::Deg2Rad * 0.5f;
    float s = Mathf::Sin(h);
    return {n.x * s, n.y * s, n.z * s, Mathf::Cos(h)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = qy * qx * qz.
    return AngleAxis(yDeg, Vector3::up()) * AngleAxis(xDeg, Vector3::right()) *
           AngleAxis(zDeg, Vector3::forward());
}

Quaternion Quaternion::operator*(Quaternion o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 u{x, y, z};
    Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

bool Quaternion::operator==(const Quaternion& o) const {
    return std::fabs(Dot(*this, o)) > 1.0f - 1e-6f;
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    return {x / m, y / m, z / m, w / m};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(up, f).Normalized();
    if (r.SqrMagnitude() == 0) {
        // Looking along `up`: any right vector perpendicular to forward will do.
        Vector3 axis = std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::forward();
        r = Vector3::Cross(Vector3::Cross(f, axis), f).Normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // Columns r, u, f form the rotation matrix.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0) {
        float s = std::sqrt(trace + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    float d = std::min(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : Mathf::Acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float th = Mathf::Acos(d);
    float s = Mathf::Sin(th);
    float wa = Mathf::Sin((1 - t) * th) / s, wb = Mathf::Sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0) return to;
    return Slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

namespace {
// Inverse of q = qy * qx * qz, in two steps that EulerAngles and
// EulerAngleY share, so the two give the same y to the bit.
struct EulerStart {
    Quaternion q;  // normalised
    float sinX;
    bool pole;  // x at +-90 degrees: y takes all of the turn about the vertical
};
EulerStart StartEuler(Quaternion rotation) {
    EulerStart e{rotation.Normalized(), 0, false};
    const Quaternion& q = e.q;
    e.sinX = Mathf::Clamp(2.0f * (q.w * q.x - q.y * q.z), -1.0f, 1.0f);
    e.pole = std::fabs(e.sinX) > 0.9999f;
    return e;
}
float EulerY(const EulerStart& e) {
    const Quaternion& q = e.q;
    if (e.pole)
        return Mathf::Atan2(-2.0f * (q.x * q.z - q.w * q.y),
                            1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
               Mathf::Rad2Deg;
    return Mathf::Atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
           Mathf::Rad2Deg;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
    const EulerStart e = StartEuler(*this);
    const Quaternion& q = e.q;
    const float ey = EulerY(e);
    float ex, ez;
    if (e.pole) {
        ex = std::copysign(90.0f, e.sinX);
        ez = 0;
    } else {
        ex = Mathf::Asin(e.sinX) * Mathf::Rad2Deg;
        ez = Mathf::Atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
             Mathf::Rad2Deg;
    }
    return {Mathf::Repeat(ex, 360), Mathf::Repeat(ey, 360), Mathf::Repeat(ez, 360)};
}

float Quaternion::EulerAngleY() const {
    return Mathf::Repeat(EulerY(StartEuler(*this)), 360);
}

namespace Mathf {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = 1.57079632679489661923;
// PI/2 in three parts, each with trailing zero bits, so k * part is exact
// for the quadrant counts a float argument gives (Cody and Waite).
constexpr double kHalfPi1 = 1.57079632673412561417e+00;  // first 33 bits
constexpr double kHalfPi2 = 6.07710050650619224932e-11;  // next 33 bits
constexpr double kHalfPi3 = 2.02226624879595063154e-21;  // the rest

// Horner's rule in -r2 over series coefficients, highest term first.
template <size_t N>
double SeriesIn(const double (&coefficients)[N], double r2) {
    double p = coefficients[0];
    for (size_t i = 1; i < N; ++i) p = p * -r2 + coefficients[i];
    return p;
}

// sin and cos of r in [-PI/4, PI/4] by their Taylor series: the first term
// left out is below 1e-17 there.
constexpr double kSinSeries[] = {
    1.0 / 1307674368000.0,  // 1/15!
    1.0 / 6227020800.0,     // 1/13!
    1.0 / 39916800.0,       // 1/11!
    1.0 / 362880.0,         // 1/9!
    1.0 / 5040.0,           // 1/7!
    1.0 / 120.0,            // 1/5!
    1.0 / 6.0,              // 1/3!
};
constexpr double kCosSeries[] = {
    1.0 / 20922789888000.0,  // 1/16!
    1.0 / 87178291200.0,     // 1/14!
    1.0 / 479001600.0,       // 1/12!
    1.0 / 3628800.0,         // 1/10!
    1.0 / 40320.0,           // 1/8!
    1.0 / 720.0,             // 1/6!
    1.0 / 24.0,              // 1/4!
    0.5,                     // 1/2!
};
double SinNear(double r) {
    double r2 = r * r;
    return r - r * r2 * SeriesIn(kSinSeries, r2);
}
double CosNear(double r) {
    double r2 = r * r;
    return 1.0 - r2 * SeriesIn(kCosSeries, r2);
}

// The quadrant of x and what is left of it, in [-PI/4, PI/4].
int Reduce(double x, double& r) {
    double k = std::floor(x * (2.0 / kPi) + 0.5);
    r = ((x - k * kHalfPi1) - k * kHalfPi2) - k * kHalfPi3;
    return static_cast<int>(static_cast<long long>(std::fmod(k, 4.0) + 4.0) & 3);
}

// sin of q * PI/2 + r, for a remainder r in [-PI/4, PI/4].
double SinInQuadrant(int q, double r) {
    switch (q & 3) {
        case 0:
            return SinNear(r);
        case 1:
            return CosNear(r);
        case 2:
            return -SinNear(r);
        default:
            return -CosNear(r);
    }
}

// atan of v in [-1, 1]: two halvings, atan(v) = 2 atan(v / (1 + sqrt(1 + v^2))),
// bring it below tan(PI/16) < 0.2, where 12 terms of the series suffice.
double AtanUnit(double v) {
    v = v / (1.0 + std::sqrt(1.0 + v * v));
    v = v / (1.0 + std::sqrt(1.0 + v * v));
    double v2 = v * v;
    double p = 1.0 / 23.0;
    for (int n = 21; n >= 1; n -= 2) p = 1.0 / n - v2 * p;
    return 4.0 * v * p;
}
}  // namespace

float Sin(float radians) {
    if (!std::isfinite(radians)) return NAN;
    if (radians == 0) return radians;  // keeps the sign of a zero
    double r;
    int q = Reduce(radians, r);
    return static_cast<float>(SinInQuadrant(q, r));
}

float Cos(float radians) {
    if (!std::isfinite(radians)) return NAN;
    double r;
    int q = Reduce(radians, r);
    // cos(x) = sin(x + PI/2): the next quadrant, the same remainder.
    return static_cast<float>(SinInQuadrant(q + 1, r));
}

float Tan(float radians) {
    if (!std::isfinite(radians)) return NAN;
    if (radians == 0) return radians;
    double r;
    int q = Reduce(radians, r);
    double s = SinNear(r), c = CosNear(r);
    return static_cast<float>((q & 1) ? -c / s : s / c);
}

namespace {
double Atan2Double(double y, double x) {
    if (std::isnan(y) || std::isnan(x)) return NAN;
    if (y == 0) {
        // The signs of the zeros decide, as std::atan2 has it.
        return std::signbit(x) ? std::copysign(kPi, y) : y;
    }
    if (x == 0) return std::copysign(kHalfPi, y);
    if (std::isinf(x) || std::isinf(y)) {
        double a = kHalfPi;  // y infinite, x finite
        if (std::isinf(x)) a = std::isinf(y) ? kPi / 4 : 0.0;
        if (std::isinf(x) && std::signbit(x)) a = std::isinf(y) ? 3 * kPi / 4 : kPi;
        return std::copysign(a, y);
    }
    double ay = std::fabs(y), ax = std::fabs(x);
    double a = ay <= ax ? AtanUnit(ay / ax) : kHalfPi - AtanUnit(ax / ay);
    if (x < 0) a = kPi - a;
    return std::copysign(a, y);
}
}  // namespace

float Atan2(float y, float x) {
    return static_cast<float>(Atan2Double(y, x));
}

float Asin(float v) {
    if (!(v >= -1.0f && v <= 1.0f)) return NAN;
    double d = v;
    return static_cast<float>(Atan2Double(d, std::sqrt((1.0 - d) * (1.0 + d))));
}

float Acos(float v) {
    if (!(v >= -1.0f && v <= 1.0f)) return NAN;
    double d = v;
    return static_cast<float>(Atan2Double(std::sqrt((1.0 - d) * (1.0 + d)), d));
}

float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + std::copysign(maxDelta, target - current);
}
float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float DeltaAngle(float current, float target) {
    float r = Repeat(target - current, 360.0f);
    if (r > 180.0f) r -= 360.0f;
    return r;
}
float MoveTowardsAngle(float current, float target, float maxDelta) {
    float a = DeltaAngle(current, target);
    if (std::fabs(a) < maxDelta) return target;
    return MoveTowards(current, current + a, maxDelta);
}
float Heading(float dx, float dz) {
    return Mathf::Atan2(dx, dz) * Rad2Deg;
}
bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
}  // namespace Mathf

}  // namespace zapper
