/*
 * Builds, converts and blends rotations stored as quaternions. Degenerate input such as a zero
 * axis or direction yields the identity instead of NaN. Both q and -q stand for the same rotation,
 * so comparing and blending have to allow for either sign.
 */
#include "platform/math/quaternion.h"

#include <cmath>

#include "platform/math/mathf.h"

namespace platform {

namespace {

float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // fmod of a value just below 0 can round up to exactly 360.
    return a >= 360.0f ? 0.0f : a;
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0) return identity();
    // A quaternion stores half the angle: 90 degrees about Y gives y = w = sin 45° ≈ 0.707.
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    return AngleAxis(ey, Vector3::up()) * AngleAxis(ex, Vector3::right()) *
           AngleAxis(ez, Vector3::forward());
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix entries, in double so angles near ±90° about X stay exact.
    double qx = x, qy = y, qz = z, qw = w;
    double m02 = 2 * (qx * qz + qw * qy), m12 = 2 * (qy * qz - qw * qx),
           m22 = 1 - 2 * (qx * qx + qy * qy);
    double m10 = 2 * (qx * qy + qw * qz), m11 = 1 - 2 * (qx * qx + qz * qz);
    double m00 = 1 - 2 * (qy * qy + qz * qz), m20 = 2 * (qx * qz - qw * qy);
    // The length of (m10, m11) is |cos X|, never negative, so X comes out within ±90° before
    // wrapping. Euler(120, 0, 0) therefore reads back as (60, 180, 180), the same rotation in
    // other angles.
    double cosX = std::sqrt(m10 * m10 + m11 * m11);
    double ex = std::atan2(-m12, cosX), ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(m02, m22);
        ez = std::atan2(m10, m11);
    } else {
        // Gimbal lock: Y and Z turn about the same axis, so put it all in Y.
        ez = 0;
        ey = std::atan2(-m20, m00);
    }
    constexpr double toDeg = 180.0 / 3.14159265358979323846;
    return {WrapDegrees(static_cast<float>(ex * toDeg)),
            WrapDegrees(static_cast<float>(ey * toDeg)),
            WrapDegrees(static_cast<float>(ez * toDeg))};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 upwards) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0) return identity();
    Vector3 r = Vector3::Cross(upwards, f).normalized();
    if (r.sqrMagnitude() == 0) {
        // Forward parallel to up: any right axis perpendicular to forward will do.
        r = Vector3::Cross(std::fabs(f.x) < 0.9f ? Vector3::right() : Vector3::up(), f);
        // The helper axis is chosen well away from f, so neither cross product vanishes; the
        // second is still perpendicular to f.
        r = Vector3::Cross(r, f).normalized();
    }
    Vector3 u = Vector3::Cross(f, r);
    // glm::mat3 takes its values column by column: right, up, forward are the images of X, Y and
    // Z.
    glm::mat3 m(r.x, r.y, r.z, u.x, u.y, u.z, f.x, f.y, f.z);
    return FromGlm(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    glm::vec3 a(from.x, from.y, from.z), b(to.x, to.y, to.z);
    if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return identity();
    return FromGlm(glm::rotation(glm::normalize(a), glm::normalize(b)));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    // fabs treats q and -q as equal, and the cap keeps rounding from pushing acos out of its
    // domain.
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    // Angles below roughly 0.16° read as 0, which makes RotateTowards() snap to its target.
    return d > 0.999999f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return FromGlm(glm::slerp(a.ToGlm(), b.ToGlm(), Mathf::Clamp01(t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    // Flipping b when the dot product is negative blends along the shorter way round.
    float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion q{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t, a.z + (b.z * s - a.z) * t,
                 a.w + (b.w * s - a.w) * t};
    // A component-wise blend is shorter than unit length between the ends, so it must be rescaled.
    return q.normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    // With 90° to go and a step of 30°, t is 1/3. Slerp() clamps a negative step to 0, which
    // leaves the rotation at from.
    return Slerp(from, to, std::fmin(1.0f, maxDegrees / angle));
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    return m < 1e-12f ? identity() : Quaternion{x / m, y / m, z / m, w / m};
}

}  // namespace platform
