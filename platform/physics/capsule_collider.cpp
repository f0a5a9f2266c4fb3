/*
 * Reduces the capsule to a radius and a half segment in one place, Scaled, so that the world
 * bounds and the Bullet shape agree on its size.
 */
#include "platform/physics/capsule_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace platform {

void CapsuleCollider::Scaled(Vector3 scale, float& r, float& halfSegment) const {
    int a = axis();
    // The remainder picks the two axes across the capsule: for axis 2 they are 0 and 1. The larger
    // scale wins, so the section stays round.
    float across = std::max(std::fabs(scale[(a + 1) % 3]), std::fabs(scale[(a + 2) % 3]));
    r = std::fabs(radius) * across;
    // Height 2 and radius 0.5 leave 1 - 0.5 = 0.5; height 0.5 would give -0.25, so it becomes 0, a
    // sphere.
    halfSegment = std::max(0.0f, std::fabs(height * scale[a]) * 0.5f - r);
}

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    float half = 0;
    Scaled(transform()->lossyScale(), worldRadius, half);
    Vector3 along;
    along[axis()] = 1;
    Vector3 c = transform()->TransformPoint(center);
    Vector3 d = transform()->TransformDirection(along) * half;
    a = c - d;
    b = c + d;
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r = 0;
    WorldSegment(a, b, r);
    Vector3 pad(r, r, r);
    // Starting from an empty box at the midpoint keeps the world origin out of the result.
    Bounds out((a + b) * 0.5f, Vector3::zero());
    out.Encapsulate(Vector3::Min(a, b) - pad);
    out.Encapsulate(Vector3::Max(a, b) + pad);
    return out;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    float r = 0, half = 0;
    Scaled(scale, r, half);
    switch (axis()) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, half * 2);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, half * 2);
        default:
            return std::make_unique<btCapsuleShape>(r, half * 2);
    }
}

}  // namespace platform
