#pragma once
#include "platform/physics/collider.h"

namespace platform {

// The radius scales by the largest axis of the lossy scale.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;

    Bounds bounds() const override;
    float worldRadius() const;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius);
    }

protected:
    ShapeParams shapeParams() const override { return {radius, 0, 0}; }
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;
};

}  // namespace platform
