#pragma once
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/query_index.h"
#include "platform/physics/rigidbody.h"

namespace platform {

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}

struct BodyProxy;

// What the world keeps for one registered collider: its Bullet object (used for queries,
// triggers and, when it has no dynamic body, for blocking) and the values it was built from.
struct ColliderProxy {
    Collider* collider = nullptr;
    uint32_t id = 0;  // fresh at every registration, so a re-enabled collider enters again
    btCollisionObject object;
    std::unique_ptr<btCollisionShape> shape;
    BodyProxy* body = nullptr;
    Transform* parent = nullptr;  // to notice re-parenting
    uint64_t version = 0;         // transform version the pose was taken at
    int layer = 0;
    bool trigger = false;
    Vector3 center;
    Collider::ShapeParams params{};
    Vector3 scale;
    size_t index = 0;       // place in the world's list
    bool moved = false;     // its transform moved since the colliders were last brought up to date
    bool follower() const;  // carried by a dynamic body: placed from it after each step
};

// A registered Rigidbody; it has a Bullet body only while dynamic.
struct BodyProxy {
    Rigidbody* rb = nullptr;
    std::unique_ptr<btRigidBody> body;
    btCompoundShape compound{false, 0};
    std::vector<ColliderProxy*> colliders;
    int layer = 0;
    bool kinematic = true;
    float mass = 0;
    uint64_t version = 0;
    bool compoundDirty = false;
    size_t index = 0;
    bool dynamic() const { return body != nullptr; }
};

// The Bullet world behind Collider, Rigidbody and Physics.
class PhysicsWorld {
public:
    enum Kind { ColliderKind = 1, BodyKind = 2 };

    static PhysicsWorld& Get();
    // True once Get() has been called.
    static bool Exists();

    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(Rigidbody& rb);
    void Remove(Rigidbody& rb);

    void Step(float dt);
    // Brings moved or edited colliders up to date at the first query of each frame, of each
    // fixed step and after each physics step, and after any collider or body came or went
    // (so fields set right after creation count). A whole sync per query would cost more
    // than the rays themselves.
    void SyncForQuery();
    void SyncNow();
    void StaleForQuery() { syncedAt_ = {~0ull, ~0ull}; }
    // The colliders of the trigger pairs that p is in.
    void Overlapping(const ColliderProxy& p, std::vector<Collider*>& out) const;
    // Re-filters every pair after a change of the collision matrix.
    void RefilterAll();

    // First hit along the segment, or false.
    bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int mask, RaycastHit* hit);
    void RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, int mask,
                    std::vector<RaycastHit>& out);
    void OverlapSphere(Vector3 position, float radius, int mask, std::vector<Collider*>& out);
    // The two halves of a RayFan (physics.h): gathering returns the index's version.
    uint64_t GatherInBox(const Bounds& box, int mask, std::vector<uint32_t>& out);
    bool RaycastAmong(const std::vector<uint32_t>& items, uint64_t version, Vector3 origin,
                      Vector3 direction, float maxDistance, int mask, RaycastHit* hit);

    void SetGravity(Vector3 g) { world_.setGravity(ToBt(g)); }
    Vector3 Gravity() const { return FromBt(world_.getGravity()); }

    btRigidBody* BodyOf(const Rigidbody& rb) const;

    bool Allows(const btCollisionObject* a, const btCollisionObject* b) const;

private:
    PhysicsWorld();
    struct PairFilter : btOverlapFilterCallback {
        const PhysicsWorld* world = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
    };
    struct TriggerPair {
        uint32_t a, b;  // collider ids, a < b
        ColliderProxy* pa;
        ColliderProxy* pb;
        auto operator<=>(const TriggerPair& o) const { return a != o.a ? a <=> o.a : b <=> o.b; }
        bool operator==(const TriggerPair& o) const { return a == o.a && b == o.b; }
    };
    struct TriggerEvent {
        Ref<Collider> self, other;
        uint32_t selfId, otherId;
        bool enter;
    };

    void Insert(ColliderProxy& p);
    void Extract(ColliderProxy& p);
    void Rebuild(ColliderProxy& p);
    void PlaceFromTransform(ColliderProxy& p);
    BodyProxy* OwnerOf(const Collider& c) const;
    void SetOwner(ColliderProxy& p, BodyProxy* owner);
    void RehomeBelow(Transform* root);
    void MakeDynamic(BodyProxy& b);
    void MakeKinematic(BodyProxy& b);
    void RebuildCompound(BodyProxy& b);
    void PrepareBody(BodyProxy& b, float dt);
    // Brings every collider up to date: all are checked for edited fields, and only those whose
    // transform moved for their pose, parent and scale.
    void PrepareColliders();
    void PrepareCollider(ColliderProxy& p);
    // Places the colliders that dynamic bodies carry where the step left them.
    void PlaceFollowers();
    bool WriteBack(BodyProxy& b);  // true when it moved the transform
    void UpdateTriggers();
    void Deliver(const TriggerEvent& e);
    static bool Registered(const Ref<Collider>& c, uint32_t id);
    // Brings the query index up to date; false for an origin that is not finite.
    bool PrepareQuery(Vector3 origin);
    // Also normalises the direction and cuts the length; false when there is nothing to ask.
    bool PrepareRay(Vector3 origin, Vector3& direction, float& length);
    static RaycastHit MakeHit(const QueryIndex::Hit& h, Vector3 origin, Vector3 direction);

    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_{&config_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
    PairFilter filter_;
    QueryIndex index_;

    std::vector<std::unique_ptr<ColliderProxy>> colliders_;
    std::vector<std::unique_ptr<BodyProxy>> bodies_;
    std::vector<TriggerPair> pairs_, current_;
    std::vector<TriggerEvent> events_;
    std::vector<Ref<Behaviour>> receivers_;
    // Kept between queries so that a query allocates only its answer.
    std::vector<QueryIndex::Hit> queryHits_;
    std::vector<ColliderProxy*> queryOverlaps_;
    std::vector<Transform*> movedTransforms_;
    std::vector<ColliderProxy*> followers_;
    uint32_t nextId_ = 1;
    std::pair<uint64_t, uint64_t> syncedAt_{~0ull, ~0ull};  // frame and fixed step
};

}  // namespace platform
