/*
 * Sizes the sphere by one rule for both bounds and Bullet shape, the absolute radius times the
 * largest absolute scale axis, so the two agree for equal scales.
 */
#include "platform/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace platform {

namespace {
float LargestAxis(Vector3 s) {
    // Mirrored scales count by size: (-3, 1, 2) gives 3.
    return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
}  // namespace

float SphereCollider::worldRadius() const {
    return std::fabs(radius) * LargestAxis(transform()->lossyScale());
}

Bounds SphereCollider::bounds() const {
    float r = worldRadius();
    return Bounds(transform()->TransformPoint(center), Vector3(r, r, r) * 2.0f);
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(std::fabs(radius) * LargestAxis(scale));
}

}  // namespace platform
