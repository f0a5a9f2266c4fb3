#pragma once
#include "platform/physics/collider.h"

namespace platform {

// A capsule along local X (direction 0), Y (1, the default) or Z (2). Height is the whole
// length, caps included; it never reads less than the diameter.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    Bounds bounds() const override;
    // World-space radius and centres of the two end spheres.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

    template <class V>
    void Fields(V& v) {
        Collider::Fields(v);
        v("radius", radius);
        v("height", height);
        v("direction", direction);
    }

protected:
    ShapeParams shapeParams() const override {
        return {radius, height, static_cast<float>(direction)};
    }
    std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const override;

private:
    int axis() const { return direction < 0 || direction > 2 ? 1 : direction; }
    // Radius and half the distance between the end centres, after scaling.
    void Scaled(Vector3 scale, float& r, float& halfSegment) const;
};

}  // namespace platform
