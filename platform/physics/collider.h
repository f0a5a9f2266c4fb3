#pragma once
#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/math/geometry.h"

class btCollisionShape;

namespace platform {

class Rigidbody;
struct ColliderProxy;

// A shape that takes part in contacts and queries while it is enabled on an active object.
// Sizes are in the object's local units and scale with the transform's lossy scale.
// A Rigidbody on the object or on an ancestor owns it; without one it is static.
class Collider : public Behaviour {
public:
    using ShapeParams = std::array<float, 3>;
    ~Collider() override;

    bool isTrigger = false;
    Vector3 center;  // local offset of the shape

    // World-space box around the shape, from the transform as it is now.
    virtual Bounds bounds() const = 0;
    // The owning body: the nearest Rigidbody on this object or an ancestor.
    Rigidbody* attachedRigidbody() const;
    // The object's layer; a change takes effect at the next physics step.
    int layer() const;
    // What is in trigger contact with this collider now: those that entered at a physics step
    // and have not exited, in a steady order. A collider that is disabled, deactivated or
    // destroyed leaves the list at once (with no exit message); one enabled again is back
    // after the next step. Empty while this collider itself takes no part.
    std::vector<Collider*> OverlappingColliders() const;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("isTrigger", isTrigger);
        v("center", center);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // The shape's own numbers (sizes, radius, axis): the world rebuilds the shape when they
    // change.
    virtual ShapeParams shapeParams() const = 0;
    // The collision shape for the given lossy scale, centred at the origin.
    virtual std::unique_ptr<btCollisionShape> MakeShape(Vector3 scale) const = 0;

private:
    friend class PhysicsWorld;
    ColliderProxy* proxy_ = nullptr;  // set while registered with the physics world
};

}  // namespace platform
