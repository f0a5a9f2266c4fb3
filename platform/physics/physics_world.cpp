/*
 * Mirrors registered colliders and rigidbodies into a Bullet world, steps it, and answers queries
 * and trigger messages from the result. Each collider has a collision object of its own, and a
 * dynamic body adds a compound built from its solid colliders. A step pulls game edits into the
 * proxies, simulates, writes poses back to transforms, moves the carried colliders and then
 * compares touching pairs with the previous set. Queries run the same collider sync before
 * refreshing the index. Transform versions stored in the proxies tell both paths what moved, so
 * code that places an object must store the version too.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace platform {

bool ColliderProxy::follower() const {
    return body && body->dynamic();
}

namespace {

PhysicsWorld* instance = nullptr;

// The user index says which proxy type the user pointer holds, so the cast is valid only because
// both are set together before an object enters the world. An object of the other kind gives null.
ColliderProxy* AsCollider(const btCollisionObject* o) {
    return o->getUserIndex() == PhysicsWorld::ColliderKind
               ? static_cast<ColliderProxy*>(o->getUserPointer())
               : nullptr;
}

BodyProxy* AsBody(const btCollisionObject* o) {
    return o->getUserIndex() == PhysicsWorld::BodyKind
               ? static_cast<BodyProxy*>(o->getUserPointer())
               : nullptr;
}

// A btTransform holds rotation and position but no scale. The scale goes into the shape through
// MakeShape, and the center passes through TransformPoint here to become a world position.
btTransform PoseOf(const Transform& t, Vector3 center = {}) {
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(center)));
}

// Bullet scales velocity by (1 - d)^dt each step; drag means v / (1 + drag * dt).
btScalar DampingFor(float drag, float dt) {
    if (drag <= 0 || dt <= 0) return 0;
    // Solves (1 - d)^dt = 1 / (1 + drag * dt) for d. With drag 1 and dt 0.02, d = 1 - 1.02^-50,
    // about 0.628, and Bullet's 0.372^0.02 gives back 1 / 1.02. The early return above also keeps
    // dt = 0 out of the division.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
}

// A set bit freezes its axis with factor 0. The callers pass 1 for movement (bits 1 to 3) and 4
// for rotation (bits 4 to 6): constraints 4 with firstBit 1 gives (1, 0, 1).
btVector3 Factors(int constraints, int firstBit) {
    auto keep = [&](int axis) { return (constraints >> (firstBit + axis) & 1) ? 0.0f : 1.0f; };
    return {keep(0), keep(1), keep(2)};
}

// Set while contacts are looked at again after a step: only trigger pairs matter then.
bool triggerPairsOnly = false;

// Collider-to-collider pairs are always trigger pairs. Their manifolds start empty at every
// look, so a point kept from an earlier pose (whose refreshed distance can stay negative
// long after the shapes parted) never holds a pair open.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
    bool triggerPair =
        AsCollider(static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject)) &&
        AsCollider(static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject));
    // In the second look solid pairs are left alone, so their manifolds keep the contacts that the
    // step computed.
    if (triggerPairsOnly && !triggerPair) return;
    // A new pair has no algorithm until the default callback below creates one, so there is
    // nothing to clear yet.
    if (triggerPair && pair.m_algorithm) {
        btManifoldArray manifolds;
        pair.m_algorithm->getAllContactManifolds(manifolds);
        for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    // Never freed: colliders in static scenes may still leave during program exit.
    if (!instance) instance = new PhysicsWorld();
    return *instance;
}

bool PhysicsWorld::Exists() {
    return instance != nullptr;
}

PhysicsWorld::PhysicsWorld() {
    // The instance pointer is still null while the constructor runs, so nothing called from here
    // may call Get(): it would start building a second world.
    Physics::EnsureSettingsLoaded();
    filter_.world = this;
    dispatcher_.setNearCallback(NearCallback);
    // This callback replaces Bullet's own group and mask test, so Allows alone decides which pairs
    // exist. Bullet asks it when a pair forms, not at each step, which is why a changed layer,
    // trigger flag or matrix needs the object removed and added again.
    world_.getPairCache()->setOverlapFilterCallback(&filter_);
    // Static colliders are refreshed by hand when they move, so they settle in the
    // broadphase's fixed tree.
    world_.setForceUpdateAllAabbs(false);
    Transform::WatchMoves();
    Engine::AddSystem(Phase::PhysicsStep, "physics", [this](float dt) { Step(dt); });
}

bool PhysicsWorld::PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                       btBroadphaseProxy* p1) const {
    return world->Allows(static_cast<const btCollisionObject*>(p0->m_clientObject),
                         static_cast<const btCollisionObject*>(p1->m_clientObject));
}

// Sorts a pair into one of three cases: two colliders can only trigger, two dynamic bodies collide
// by layer, and a body with a collider collides only if that collider stands for a solid obstacle.
// The answer must not depend on the order of a and b.
bool PhysicsWorld::Allows(const btCollisionObject* a, const btCollisionObject* b) const {
    ColliderProxy* ca = AsCollider(a);
    ColliderProxy* cb = AsCollider(b);
    if (ca && cb) {
        // Trigger contacts: one side a trigger, one side on a body, never within one body.
        if (!ca->trigger && !cb->trigger) return false;
        if (!ca->body && !cb->body) return false;
        // Two colliders without a body were refused above, so equal pointers here mean one shared
        // body.
        if (ca->body == cb->body) return false;
        return !Physics::GetIgnoreLayerCollision(ca->layer, cb->layer);
    }
    BodyProxy* ba = AsBody(a);
    BodyProxy* bb = AsBody(b);
    if (ba && bb) return !Physics::GetIgnoreLayerCollision(ba->layer, bb->layer);
    // A dynamic body's shape blocks against solid static and kinematic colliders.
    BodyProxy* body = ba ? ba : bb;
    ColliderProxy* other = ca ? ca : cb;
    // A follower's solid shape is already in its own body's compound and blocks through that body
    // pair; accepting it here would make the contact count twice, and would let a body collide
    // with its own colliders.
    if (!body || !other || other->trigger || other->follower()) return false;
    return !Physics::GetIgnoreLayerCollision(body->layer, other->layer);
}

// ---- registration ----

void PhysicsWorld::Add(Collider& c) {
    if (c.proxy_) return;
    // Proxies live on the heap because the Bullet object, the collider and the owning body all
    // hold raw pointers to them, which must survive growth of the list.
    auto owned = std::make_unique<ColliderProxy>();
    ColliderProxy& p = *owned;
    p.collider = &c;
    p.id = nextId_++;
    p.index = colliders_.size();
    p.object.setUserIndex(ColliderKind);
    p.object.setUserPointer(&p);
    c.proxy_ = &p;
    colliders_.push_back(std::move(owned));
    // The owner must be known before Rebuild: Insert picks static or kinematic flags from it, and
    // a follower's Rebuild also refreshes the body's compound.
    SetOwner(p, OwnerOf(c));
    Rebuild(p);
    StaleForQuery();
    index_.MarkChanged();
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    Extract(*p);
    // Leaving the owner rebuilds its compound without this shape. That has to come before the
    // proxy is freed, since the compound refers to shapes by raw pointer.
    SetOwner(*p, nullptr);
    // The pairs go without an exit event, so removing a collider sends no OnTriggerExit to either
    // side.
    std::erase_if(pairs_, [&](const TriggerPair& tp) { return tp.pa == p || tp.pb == p; });
    c.proxy_ = nullptr;
    StaleForQuery();
    index_.MarkChanged();
    // Fills the gap with the last proxy, which takes over the index. The move frees the removed
    // proxy unless it was itself the last, so its index is copied first and p is not used
    // afterwards.
    size_t i = p->index;
    colliders_[i] = std::move(colliders_.back());
    colliders_[i]->index = i;
    colliders_.pop_back();
}

void PhysicsWorld::Add(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto owned = std::make_unique<BodyProxy>();
    BodyProxy& b = *owned;
    b.rb = &rb;
    b.index = bodies_.size();
    b.layer = rb.gameObject()->layer;
    b.kinematic = rb.isKinematic;
    b.mass = rb.mass;
    // OwnerOf accepts only bodies whose proxy_ is set, so this must precede RehomeBelow, which
    // hands the colliders underneath to the new body.
    rb.proxy_ = &b;
    bodies_.push_back(std::move(owned));
    if (!b.kinematic) MakeDynamic(b);
    RehomeBelow(rb.transform());
    StaleForQuery();
}

void PhysicsWorld::Remove(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Saves the velocities into the Rigidbody and takes the Bullet body out of the world while its
    // colliders are still listed.
    if (b->body) MakeKinematic(*b);
    // Cleared before the colliders look for a new owner, so that OwnerOf passes this body by and
    // finds the next registered one above, if there is one.
    rb.proxy_ = nullptr;
    StaleForQuery();
    // A copy, because SetOwner erases from the body's own list during the loop.
    std::vector<ColliderProxy*> owned = b->colliders;
    for (ColliderProxy* p : owned) {
        SetOwner(*p, OwnerOf(*p->collider));
        Rebuild(*p);
    }
    size_t i = b->index;
    bodies_[i] = std::move(bodies_.back());
    bodies_[i]->index = i;
    bodies_.pop_back();
}

// The nearest registered Rigidbody wins, starting at the collider's own object. One that is not
// registered is skipped and the walk goes on upward.
BodyProxy* PhysicsWorld::OwnerOf(const Collider& c) const {
    for (Transform* t = c.transform(); t; t = t->parent()) {
        auto* rb = t->gameObject()->GetComponent<Rigidbody>();
        if (rb && rb->proxy_) return rb->proxy_;
    }
    return nullptr;
}

// Rebuilds only the compound of the body being left. A caller that gives a new owner must follow
// with Rebuild, which sets the flags for that owner and adds the shape to its compound.
void PhysicsWorld::SetOwner(ColliderProxy& p, BodyProxy* owner) {
    if (p.body == owner) return;
    if (BodyProxy* old = p.body) {
        std::erase(old->colliders, &p);
        p.body = nullptr;
        RebuildCompound(*old);
    }
    p.body = owner;
    if (owner) owner->colliders.push_back(&p);
}

void PhysicsWorld::RehomeBelow(Transform* root) {
    for (size_t i = 0; i < colliders_.size(); ++i) {
        ColliderProxy& p = *colliders_[i];
        if (!p.collider->transform()->IsChildOf(root)) continue;
        BodyProxy* owner = OwnerOf(*p.collider);
        // A collider with a nearer body below root keeps it and needs no rebuild.
        if (owner == p.body) continue;
        SetOwner(p, owner);
        Rebuild(p);
    }
}

// ---- Bullet objects ----

void PhysicsWorld::Insert(ColliderProxy& p) {
    // A collider on a body counts as kinematic even when that body is dynamic, because its object
    // is placed by hand. Triggers and followers report overlaps without pushing; a follower's
    // pushing is done by the compound.
    int flags =
        p.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (p.trigger || p.follower()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionShape(p.shape.get());
    p.object.setCollisionFlags(flags);
    // Static colliders sleep so the per-step refresh skips them; moving ones stay awake so
    // their contacts are always computed.
    p.object.forceActivationState(p.body ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_.addCollisionObject(&p.object);
    index_.MarkMoved();
}

void PhysicsWorld::Extract(ColliderProxy& p) {
    // The handle is null until the object has been added, so the first Rebuild of a new proxy
    // passes through here without a removal.
    if (p.object.getBroadphaseHandle()) world_.removeCollisionObject(&p.object);
    index_.MarkMoved();
}

void PhysicsWorld::Rebuild(ColliderProxy& p) {
    Extract(p);
    Collider& c = *p.collider;
    Transform* t = c.transform();
    // The values copied from here on are what PrepareCollider compares against. A new field that
    // affects the shape or the filtering must be both stored here and compared there, or edits to
    // it go unnoticed.
    p.layer = c.layer();
    p.trigger = c.isTrigger;
    p.center = c.center;
    p.params = c.shapeParams();
    p.scale = t->lossyScale();
    p.parent = t->parent();
    p.shape = c.MakeShape(p.scale);
    p.object.setWorldTransform(PoseOf(*t, p.center));
    p.version = t->version();
    Insert(p);
    // The compound still points to the shape that was just replaced, so it must take the new one
    // before the next step.
    if (p.follower()) RebuildCompound(*p.body);
    index_.MarkChanged();  // its layer may have changed, and the tree is sorted by layer
}

// The cheap path for a pure move: the shape stays, so scale and fields must be unchanged. The box
// is refreshed by hand because the world does not do it for sleeping static objects.
void PhysicsWorld::PlaceFromTransform(ColliderProxy& p) {
    const Transform& t = *p.collider->transform();
    p.object.setWorldTransform(PoseOf(t, p.center));
    p.version = t.version();
    world_.updateSingleAabb(&p.object);
    index_.MarkMoved();
}

void PhysicsWorld::MakeDynamic(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    // Bullet treats mass 0 as static, so a zero or negative mass is raised to a tiny positive one.
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass, 1e-6f), nullptr, &b.compound);
    b.body = std::make_unique<btRigidBody>(info);
    btRigidBody& body = *b.body;
    body.setUserIndex(BodyKind);
    body.setUserPointer(&b);
    // Without this flag addRigidBody would give the body the world's gravity; PrepareBody sets it
    // per body to honour useGravity.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setSleepingThresholds(0.05f, 0.05f);
    body.setWorldTransform(PoseOf(*rb.transform()));
    body.setLinearVelocity(ToBt(rb.velocity_));
    body.setAngularVelocity(ToBt(rb.angularVelocity_));
    b.version = rb.transform()->version();
    b.mass = rb.mass;
    world_.addRigidBody(&body);
    // These colliders have just become followers, so their flags change and their solid shapes
    // join the compound. The call after the loop also covers a body with no colliders, which still
    // needs its mass and inertia.
    for (ColliderProxy* p : b.colliders) Rebuild(*p);
    RebuildCompound(b);
}

void PhysicsWorld::MakeKinematic(BodyProxy& b) {
    Rigidbody& rb = *b.rb;
    // Kept in the Rigidbody so that MakeDynamic can restore them when the body turns dynamic
    // again.
    rb.velocity_ = FromBt(b.body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b.body->getAngularVelocity());
    world_.removeRigidBody(b.body.get());
    // Reset before the rebuilds: follower() then turns false, and the solid colliders go back in
    // as kinematic obstacles that block by themselves.
    b.body.reset();
    for (ColliderProxy* p : b.colliders) Rebuild(*p);
}

void PhysicsWorld::RebuildCompound(BodyProxy& b) {
    if (!b.body) return;
    while (int n = b.compound.getNumChildShapes()) b.compound.removeChildShapeByIndex(n - 1);
    // Child poses are relative to the body: with an unrotated body at (10, 0, 0), a collider at
    // (12, 0, 0) becomes a child at (2, 0, 0). Bullet takes the compound's origin as the center of
    // mass, so the body turns about its transform's position.
    btTransform toBody = PoseOf(*b.rb->transform()).inverse();
    for (ColliderProxy* p : b.colliders)
        if (!p->trigger)
            b.compound.addChildShape(toBody * PoseOf(*p->collider->transform(), p->center),
                                     p->shape.get());
    btScalar mass = std::max(b.mass, 1e-6f);
    btVector3 inertia(0.1f, 0.1f, 0.1f);  // a half-unit ball when there is no shape
    inertia *= mass;
    if (b.compound.getNumChildShapes() > 0) b.compound.calculateLocalInertia(mass, inertia);
    b.body->setMassProps(mass, inertia);
    b.body->updateInertiaTensor();
    world_.updateSingleAabb(b.body.get());
    // Drops the cached algorithms and contacts of the body's pairs, which were made for the old
    // child shapes. The pairs themselves stay.
    if (btBroadphaseProxy* h = b.body->getBroadphaseHandle())
        world_.getPairCache()->cleanProxyFromPairs(h, &dispatcher_);
}

btRigidBody* PhysicsWorld::BodyOf(const Rigidbody& rb) const {
    return rb.proxy_ ? rb.proxy_->body.get() : nullptr;
}

// ---- the step ----

void PhysicsWorld::PrepareBody(BodyProxy& b, float dt) {
    Rigidbody& rb = *b.rb;
    Transform* t = rb.transform();
    // Comes first because everything below depends on whether a Bullet body exists.
    if (rb.isKinematic != b.kinematic) {
        b.kinematic = rb.isKinematic;
        if (b.kinematic)
            MakeKinematic(b);
        else
            MakeDynamic(b);
    }
    // Removing and adding the body forms its pairs anew, so that Allows sees the new layer.
    if (rb.gameObject()->layer != b.layer) {
        b.layer = rb.gameObject()->layer;
        if (b.body) {
            world_.removeRigidBody(b.body.get());
            world_.addRigidBody(b.body.get());
        }
    }
    // The requested pose goes through the transform, and a half that was not requested keeps its
    // current value. The new version then carries the move on to the dynamic body below.
    if (rb.movePosition_ || rb.moveRotation_) {
        t->SetPositionAndRotation(rb.movePosition_.value_or(t->position()),
                                  rb.moveRotation_.value_or(t->rotation()));
        rb.movePosition_.reset();
        rb.moveRotation_.reset();
    }
    // Taken and cleared before the kinematic return, so forces given to a kinematic body do not
    // pile up and burst out when it turns dynamic.
    Vector3 force = rb.force_, torque = rb.torque_, angularAcceleration = rb.angularAcceleration_;
    rb.force_ = rb.torque_ = rb.angularAcceleration_ = Vector3::zero();
    bool sleep = rb.sleepRequested_;
    rb.sleepRequested_ = false;
    if (!b.body) return;  // kinematic: forces do not move it

    btRigidBody& body = *b.body;
    // WriteBack stores the version after its own write, so a difference means that something else
    // moved the transform. The body is woken because its old resting contacts may no longer hold.
    if (t->version() != b.version) {
        body.setWorldTransform(PoseOf(*t));
        body.activate(true);
        world_.updateSingleAabb(&body);
        b.version = t->version();
    }
    if (rb.mass != b.mass) {
        b.mass = rb.mass;
        RebuildCompound(b);
    }
    body.setGravity(rb.useGravity ? ToBt(Physics::gravity()) : btVector3(0, 0, 0));
    body.setDamping(DampingFor(rb.drag, dt), DampingFor(rb.angularDrag, dt));
    body.setLinearFactor(Factors(rb.constraints, 1));
    body.setAngularFactor(Factors(rb.constraints, 4));
    // Wakes the body only for a real push; waking it at each step would keep it from ever falling
    // asleep.
    if (force != Vector3::zero() || torque != Vector3::zero() ||
        angularAcceleration != Vector3::zero()) {
        body.activate(true);
        body.applyCentralForce(ToBt(force));
        body.applyTorque(ToBt(torque));
        // Added straight to the velocity, so mass and inertia play no part: 10 over a dt of 0.02
        // adds 0.2.
        body.setAngularVelocity(body.getAngularVelocity() + ToBt(angularAcceleration * dt));
    }
    // Last, so that a sleep request wins over the wake-ups above.
    if (sleep) body.forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::PrepareColliders() {
    Transform::TakeMoved(movedTransforms_);
    for (Transform* t : movedTransforms_)
        for (const auto& comp : t->gameObject()->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->proxy_)
                c->proxy_->moved = true;
    for (size_t i = 0; i < colliders_.size(); ++i) PrepareCollider(*colliders_[i]);
}

void PhysicsWorld::PrepareCollider(ColliderProxy& p) {
    Collider& c = *p.collider;
    // Fields are plain data with no change notice, so they are compared at each sync. The moved
    // flag is tested first in the condition below, which clears it even when an edited field alone
    // would force the rebuild.
    bool changed = c.layer() != p.layer || c.isTrigger != p.trigger || !(c.center == p.center) ||
                   c.shapeParams() != p.params;
    // A transform that did not move kept its version, parent and scale.
    if (!std::exchange(p.moved, false) && !changed) return;
    Transform* t = c.transform();
    // A new parent can mean a new owning body, and then the flags and compound are out of date
    // even if the world pose is the same.
    if (t->parent() != p.parent) {
        p.parent = t->parent();
        BodyProxy* owner = OwnerOf(c);
        if (owner != p.body) {
            SetOwner(p, owner);
            changed = true;
        }
    }
    // The scale is built into the shape, so a changed scale needs a rebuild where a plain move
    // only needs a new pose.
    if (!changed && t->version() != p.version && !(t->lossyScale() == p.scale)) changed = true;
    // A follower's body takes a moved transform at the step; its query shape moves now.
    if (changed)
        Rebuild(p);
    else if (t->version() != p.version)
        PlaceFromTransform(p);
}

void PhysicsWorld::PlaceFollowers() {
    followers_.clear();
    for (const auto& b : bodies_)
        if (b->dynamic()) followers_.insert(followers_.end(), b->colliders.begin(), b->colliders.end());
    // In the world's order, as the broadphase saw them before.
    std::sort(followers_.begin(), followers_.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->index < b->index; });
    for (ColliderProxy* p : followers_)
        if (p->collider->transform()->version() != p->version) PlaceFromTransform(*p);
}

bool PhysicsWorld::WriteBack(BodyProxy& b) {
    // A sleeping body has not moved; skipping it leaves its transform's version alone, so its
    // followers are not placed again.
    if (!b.body || !b.body->isActive()) return false;
    const btTransform& pose = b.body->getWorldTransform();
    Transform* t = b.rb->transform();
    t->SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.version = t->version();
    return true;
}

void PhysicsWorld::Step(float dt) {
    // Bodies go before colliders, because requested moves change transforms that the colliders
    // must then pick up within the same step.
    for (size_t i = 0; i < bodies_.size(); ++i) PrepareBody(*bodies_[i], dt);
    PrepareColliders();
    // With 0 substeps Bullet advances by exactly dt in one go, without saving up time or
    // interpolating poses.
    world_.stepSimulation(dt, 0);
    bool moved = false;
    for (size_t i = 0; i < bodies_.size(); ++i) moved |= WriteBack(*bodies_[i]);
    PlaceFollowers();
    // Bullet finds contacts before it moves the bodies; look again so that the messages of
    // this step describe where the simulated bodies are now, not where they were.
    if (moved) {
        triggerPairsOnly = true;
        world_.performDiscreteCollisionDetection();
        triggerPairsOnly = false;
    }
    UpdateTriggers();
    StaleForQuery();  // what game code does after the step reaches the next query
}

void PhysicsWorld::SyncForQuery() {
    std::pair<uint64_t, uint64_t> now{Time::frameCount(), Time::fixedStepCount()};
    // StaleForQuery stores a pair of ~0 values that the real counters do not reach, which forces
    // the next sync.
    if (now == syncedAt_) return;
    SyncNow();
    syncedAt_ = now;
}

void PhysicsWorld::SyncNow() {
    PrepareColliders();
}

// Taking each object out and putting it back discards its pairs and forms them again through
// Allows. Shapes, poses and owners stay as they are.
void PhysicsWorld::RefilterAll() {
    for (auto& b : bodies_)
        if (b->body) {
            world_.removeRigidBody(b->body.get());
            world_.addRigidBody(b->body.get());
        }
    for (auto& p : colliders_) {
        Extract(*p);
        Insert(*p);
    }
}

// ---- trigger messages ----

void PhysicsWorld::UpdateTriggers() {
    current_.clear();
    for (int i = 0, n = dispatcher_.getNumManifolds(); i < n; ++i) {
        btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
        ColliderProxy* a = AsCollider(m->getBody0());
        ColliderProxy* b = AsCollider(m->getBody1());
        if (!a || !b) continue;
        bool touching = false;
        // A manifold can hold points whose shapes are near but still apart, with a positive
        // distance; only zero or less counts as touching.
        for (int j = 0; j < m->getNumContacts() && !touching; ++j)
            touching = m->getContactPoint(j).getDistance() <= 0;
        if (!touching) continue;
        // Lower id first, so that (5, 2) and (2, 5) become the same pair for sorting, removing
        // duplicates and comparing with the last step.
        if (a->id > b->id) std::swap(a, b);
        current_.push_back({a->id, b->id, a, b});
    }
    std::sort(current_.begin(), current_.end());
    current_.erase(std::unique(current_.begin(), current_.end()), current_.end());

    events_.clear();
    auto emit = [&](const TriggerPair& tp, bool enter) {
        events_.push_back({tp.pa->collider, tp.pb->collider, tp.a, tp.b, enter});
        events_.push_back({tp.pb->collider, tp.pa->collider, tp.b, tp.a, enter});
    };
    size_t i = 0, j = 0;
    // Walks two sorted lists together. With old pairs (1,2), (1,3) and new pairs (1,3), (2,4), it
    // emits an exit for (1,2), passes over (1,3) and emits an enter for (2,4).
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i] < current_[j])) {
            emit(pairs_[i++], false);
        } else if (i == pairs_.size() || current_[j] < pairs_[i]) {
            emit(current_[j++], true);
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so a handler that asks for overlaps sees this step's pairs, and
    // Remove erases from the live list.
    pairs_.swap(current_);
    // Handlers may disable or destroy colliders: each message re-checks both sides.
    std::vector<TriggerEvent> events;
    // The loop runs over a local list that handlers cannot reach; swapping it back afterwards
    // keeps the capacity for the next step.
    events.swap(events_);
    for (const TriggerEvent& e : events) Deliver(e);
    events.clear();
    events_.swap(events);
}

void PhysicsWorld::Overlapping(const ColliderProxy& p, std::vector<Collider*>& out) const {
    // Removing a collider drops its pairs, so every pair here is between registered ones.
    for (const TriggerPair& tp : pairs_) {
        if (tp.pa == &p) out.push_back(tp.pb->collider);
        if (tp.pb == &p) out.push_back(tp.pa->collider);
    }
}

// A collider disabled and enabled again has a new proxy with a new id, so a message made for the
// earlier registration is dropped although the collider still exists.
bool PhysicsWorld::Registered(const Ref<Collider>& c, uint32_t id) {
    Collider* p = c.get();
    return p && p->proxy_ && p->proxy_->id == id;
}

void PhysicsWorld::Deliver(const TriggerEvent& e) {
    if (!Registered(e.self, e.selfId) || !Registered(e.other, e.otherId)) return;
    Collider* self = e.self.get();
    receivers_.clear();
    auto gather = [&](GameObject* go) {
        if (!go->activeInHierarchy()) return;
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get())) receivers_.push_back(b);
    };
    gather(self->gameObject());
    BodyProxy* body = self->proxy_->body;
    // The body's object hears about its child colliders too. When both are the same object it is
    // gathered once, or each behaviour would get the message twice.
    if (body && body->rb->gameObject() != self->gameObject()) gather(body->rb->gameObject());
    std::vector<Ref<Behaviour>> receivers;
    receivers.swap(receivers_);
    // An earlier receiver may destroy a later one or the other collider, so both references are
    // read again before each call.
    for (const Ref<Behaviour>& r : receivers) {
        Behaviour* b = r.get();
        Collider* other = e.other.get();
        if (!b || !other) continue;
        if (e.enter)
            b->OnTriggerEnter(*other);
        else
            b->OnTriggerExit(*other);
    }
    receivers.clear();
    receivers_.swap(receivers);
}

// ---- queries ----

bool PhysicsWorld::PrepareQuery(Vector3 origin) {
    if (!origin.isFinite()) return false;
    SyncForQuery();
    index_.Refresh(colliders_);
    return true;
}

// The checks on direction and length come before PrepareQuery, so a pointless ray costs no sync. A
// NaN length fails the length > 0 test and is refused as well.
bool PhysicsWorld::PrepareRay(Vector3 origin, Vector3& direction, float& length) {
    direction = direction.normalized();
    length = std::min(length, Physics::MaxRayDistance);
    return direction != Vector3::zero() && length > 0 && PrepareQuery(origin);
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                           RaycastHit* hit) {
    QueryIndex::Hit found;
    if (!PrepareRay(origin, direction, maxDistance) ||
        !index_.Raycast(ToBt(origin), ToBt(direction), maxDistance, mask, found))
        return false;
    if (hit) *hit = MakeHit(found, origin, direction);
    return true;
}

void PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                              std::vector<RaycastHit>& out) {
    out.clear();
    if (!PrepareRay(origin, direction, maxDistance)) return;
    index_.RaycastAll(ToBt(origin), ToBt(direction), maxDistance, mask, queryHits_);
    out.reserve(queryHits_.size());
    for (const QueryIndex::Hit& h : queryHits_) out.push_back(MakeHit(h, origin, direction));
}

// On refusal the list is empty and the result is ~0, the value a RayFan holds before its first
// Aim.
uint64_t PhysicsWorld::GatherInBox(const Bounds& box, int mask, std::vector<uint32_t>& out) {
    out.clear();
    if (!PrepareQuery(box.center) || !box.extents.isFinite()) return ~0ull;
    index_.GatherInBox(ToBt(box.min()), ToBt(box.max()), mask, out);
    return index_.version();
}

bool PhysicsWorld::RaycastAmong(const std::vector<uint32_t>& items, uint64_t version,
                                Vector3 origin, Vector3 direction, float maxDistance, int mask,
                                RaycastHit* hit) {
    // Must run before the version test, because refreshing the index is what can change the
    // version. The mask matters only for the fallback: the gathered items already passed it.
    if (!PrepareRay(origin, direction, maxDistance)) return false;
    // Something moved since the gathering: the indices may name other shapes now.
    if (index_.version() != version) return Raycast(origin, direction, maxDistance, mask, hit);
    QueryIndex::Hit found;
    if (!index_.RaycastAmong(items, ToBt(origin), ToBt(direction), maxDistance, found))
        return false;
    if (hit) *hit = MakeHit(found, origin, direction);
    return true;
}

RaycastHit PhysicsWorld::MakeHit(const QueryIndex::Hit& h, Vector3 origin, Vector3 direction) {
    RaycastHit out;
    out.collider = h.proxy->collider;
    out.rigidbody = h.proxy->body ? h.proxy->body->rb : nullptr;
    out.distance = h.distance;
    // Relies on the direction having been normalised by PrepareRay: origin (1, 0, 0), direction
    // (0, 1, 0) and distance 2.5 give (1, 2.5, 0).
    out.point = origin + direction * h.distance;
    out.normal = FromBt(h.normal.normalized());
    return out;
}

void PhysicsWorld::OverlapSphere(Vector3 position, float radius, int mask,
                                 std::vector<Collider*>& out) {
    out.clear();
    // Written as a negation so that NaN is refused along with negative radii; a radius of 0 is
    // allowed.
    if (!(radius >= 0) || !PrepareQuery(position)) return;
    index_.OverlapSphere(ToBt(position), std::min(radius, Physics::MaxRayDistance), mask,
                         queryOverlaps_);
    out.reserve(queryOverlaps_.size());
    for (ColliderProxy* p : queryOverlaps_) out.push_back(p->collider);
}

}  // namespace platform
