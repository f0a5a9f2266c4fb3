/*
 * Gives the box its world bounds for queries and its Bullet shape for the physics world, both from
 * full edge lengths halved.
 */
#include "platform/physics/box_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/transform.h"
#include "platform/physics/physics_world.h"

namespace platform {

Bounds BoxCollider::bounds() const {
    const Matrix4x4& m = transform()->localToWorldMatrix();
    Vector3 half = size * 0.5f;
    Bounds b;
    b.center = MultiplyPoint(m, center);
    for (int row = 0; row < 3; ++row) {
        float e = 0;
        // Absolute values add up the farthest reach of any corner: half sizes 1 and 1 turned 45
        // degrees give 0.707 + 0.707 = 1.414.
        for (int col = 0; col < 3; ++col) e += std::fabs(m[col][row]) * std::fabs(half[col]);
        b.extents[row] = e;
    }
    return b;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(Vector3 scale) const {
    btVector3 half(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y),
                   std::fabs(size.z * scale.z));
    half *= 0.5f;
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; thin boxes need a thinner one.
    shape->setMargin(std::min(shape->getMargin(), half[half.minAxis()]));
    return shape;
}

}  // namespace platform
