/*
 * Keeps a collider registered with the physics world while it is enabled; proxy_ tells whether it
 * is, so disabling, destroying and destructing can follow one another without removing it twice.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"

namespace platform {

Collider::~Collider() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (proxy_) return proxy_->body ? proxy_->body->rb : nullptr;
    // Without a proxy the owner is looked up through the hierarchy, inactive objects included.
    return GetComponentInParent<Rigidbody>(true);
}

int Collider::layer() const {
    return gameObject()->layer;
}

std::vector<Collider*> Collider::OverlappingColliders() const {
    std::vector<Collider*> out;
    if (proxy_) PhysicsWorld::Get().Overlapping(*proxy_, out);
    return out;
}

void Collider::OnEnable() {
    PhysicsWorld::Get().Add(*this);
}

void Collider::OnDisable() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

void Collider::OnDestroy() {
    if (proxy_) PhysicsWorld::Get().Remove(*this);
}

}  // namespace platform
