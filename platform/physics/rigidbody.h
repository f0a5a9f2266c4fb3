#pragma once
#include <optional>

#include "platform/core/component.h"
#include "platform/core/enum_names.h"
#include "platform/math/quaternion.h"

namespace platform {

struct BodyProxy;

enum class ForceMode {
    Force = 0,           // continuous, scaled by mass
    Impulse = 1,         // instant, scaled by mass
    VelocityChange = 2,  // instant, mass ignored
    Acceleration = 5,    // continuous, mass ignored
};

// Bit flags for Rigidbody::constraints; rotation freezes are about world axes.
struct RigidbodyConstraints {
    enum : int {
        None = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = 14,
        FreezeRotation = 112,
        FreezeAll = 126,
    };
};

// A body that owns the colliders on its object and below it (one compound shape).
// Kinematic bodies follow their transforms; dynamic ones are moved by the simulation and
// write their pose back to the transform after each step. Setting fields takes effect at
// the next physics step; velocities and forces act at once.
class Rigidbody : public Behaviour {
public:
    ~Rigidbody() override;

    bool isKinematic = false;
    bool useGravity = true;
    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    float angularDrag = 0.05f;
    int constraints = RigidbodyConstraints::None;

    Vector3 velocity() const;
    void set_velocity(Vector3 v);
    Vector3 angularVelocity() const;  // radians per second
    void set_angularVelocity(Vector3 w);

    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    // Moves the body to the pose at the next physics step.
    void MovePosition(Vector3 position);
    void MoveRotation(const Quaternion& rotation);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("isKinematic", isKinematic);
        v("useGravity", useGravity);
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("constraints", constraints);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class PhysicsWorld;
    BodyProxy* proxy_ = nullptr;  // set while registered with the physics world
    // Held here while no simulated body exists (kinematic, or not yet stepped).
    Vector3 velocity_, angularVelocity_;
    Vector3 force_, torque_, angularAcceleration_;
    std::optional<Vector3> movePosition_;
    std::optional<Quaternion> moveRotation_;
    bool sleepRequested_ = false;
};

template <>
struct EnumNames<ForceMode> {
    static constexpr EnumEntry items[] = {
        {"Force", 0}, {"Impulse", 1}, {"VelocityChange", 2}, {"Acceleration", 5}};
};

}  // namespace platform
