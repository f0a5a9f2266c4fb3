/*
 * Sends velocity, force and sleep calls to the Bullet body when one is simulated, and keeps them
 * in members otherwise. Velocity setters write the member before the body, so a value given early
 * is kept, while getters prefer the body. Continuous forces, pose targets and sleep requests are
 * only recorded here, for the physics step to pick up.
 */
#include "platform/physics/rigidbody.h"

#include "platform/physics/physics_world.h"

namespace platform {

namespace {
btRigidBody* Simulated(const Rigidbody& rb) {
    return PhysicsWorld::Exists() ? PhysicsWorld::Get().BodyOf(rb) : nullptr;
}
}  // namespace

// proxy_ is set only while registered, so a body that was already removed on disable or destroy is
// not removed again here.
Rigidbody::~Rigidbody() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Rigidbody::OnDisable() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

void Rigidbody::OnDestroy() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

Vector3 Rigidbody::velocity() const {
    btRigidBody* b = Simulated(*this);
    return b ? FromBt(b->getLinearVelocity()) : velocity_;
}

void Rigidbody::set_velocity(Vector3 v) {
    velocity_ = v;
    if (btRigidBody* b = Simulated(*this)) {
        b->setLinearVelocity(ToBt(v));
        // Bullet does not move a sleeping body, so a nonzero velocity must wake it; zero leaves a
        // resting body asleep.
        if (v != Vector3::zero()) b->activate(true);
    }
}

Vector3 Rigidbody::angularVelocity() const {
    btRigidBody* b = Simulated(*this);
    return b ? FromBt(b->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::set_angularVelocity(Vector3 w) {
    angularVelocity_ = w;
    if (btRigidBody* b = Simulated(*this)) {
        b->setAngularVelocity(ToBt(w));
        if (w != Vector3::zero()) b->activate(true);
    }
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Multiplying by mass cancels the later division: acceleration 2 on mass 3 adds force
            // 6.
            force_ += force * mass;
            break;
        case ForceMode::Impulse:
            // An impulse of 10 on mass 2 adds 5 to the velocity; the tiny floor keeps a zero or
            // negative mass from dividing.
            set_velocity(velocity() + force / (mass > 0 ? mass : 1e-6f));
            break;
        case ForceMode::VelocityChange:
            set_velocity(velocity() + force);
            break;
    }
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    btRigidBody* b = Simulated(*this);
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            angularAcceleration_ += torque;
            break;
        case ForceMode::Impulse:
            // The result depends on the inertia held by the Bullet body, so without one the
            // impulse has no effect.
            if (b) {
                b->applyTorqueImpulse(ToBt(torque));
                b->activate(true);
            }
            break;
        case ForceMode::VelocityChange:
            set_angularVelocity(angularVelocity() + torque);
            break;
    }
}

void Rigidbody::MovePosition(Vector3 position) {
    movePosition_ = position;
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    moveRotation_ = rotation;
}

void Rigidbody::Sleep() {
    sleepRequested_ = true;
}

void Rigidbody::WakeUp() {
    sleepRequested_ = false;
    if (btRigidBody* b = Simulated(*this)) b->activate(true);
}

bool Rigidbody::IsSleeping() const {
    btRigidBody* b = Simulated(*this);
    // A pending request counts as sleeping even before Bullet has put the body to sleep.
    return sleepRequested_ || (b && b->getActivationState() == ISLAND_SLEEPING);
}

}  // namespace platform
