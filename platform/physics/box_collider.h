/*
 * A box collider whose size holds full edge lengths, not half extents, and whose three lengths are
 * the numbers that identify its shape.
 */
#pragma once
#include "platform/physics/collider.h"

namespace platform {

class BoxCollider : public Collider {
public:
    Vector3 size = Vector3::one();

    Bounds bounds() const override;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("size", size);
    }

protected:
    ShapeParams shapeParams() const override { return {size.x, size.y, size.z}; }
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace platform
