/*
 * Checks ray casts and sphere overlaps, first against distances worked out by hand and then
 * against Bullet. RayStage lines up three colliders for the tests of order, masks, layers and
 * moved or disabled shapes. The large random test builds every shape twice, once as a game object
 * and once in a separate Bullet world, and compares the answers; where rays differ, it steps along
 * the ray to decide. The last test checks that a body with a NaN velocity leaves the other
 * colliders findable.
 */
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <limits>
#include <memory>

#include "physics_fixture.h"
#include "platform/core/random.h"

using namespace platform;

// Along +X: a trigger at x 3, a solid box on "Obstacle" at x 6, a sphere on "Ground" at x 9.
class RayStage : public PhysicsTest {
protected:
    GameObject* zone = nullptr;
    GameObject* wall = nullptr;
    GameObject* ball = nullptr;
    void SetUp() override {
        // Along the X axis the zone spans 2.5 to 3.5, the wall 5.5 to 6.5 and the ball 8 to 10;
        // the distances expected below follow from these faces.
        zone = Make("Zone", {3, 0, 0});
        Box(zone, {1, 4, 4}, true);
        wall = Make("Wall", {6, 0, 0});
        wall->layer = LayerMask::NameToLayer("Obstacle");
        Box(wall, {1, 4, 4});
        ball = Make("Ball", {9, 0, 0});
        ball->layer = LayerMask::NameToLayer("Ground");
        ball->AddComponent<SphereCollider>()->radius = 1;
    }
};

TEST_F(RayStage, FirstHitIsTheNearestTriggerWithPointNormalAndDistance) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 1, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider.get(), zone->GetComponent<Collider>());
    EXPECT_EQ(hit.transform(), zone->transform());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-4f);
}

TEST_F(RayStage, AllHitsComeNearestFirstAndStopAtMaxDistance) {
    // The direction has length 2 on purpose: distances must still come out in world units, 5.5 for
    // the wall and not 2.75.
    auto hits = Physics::RaycastAll({0, 0.5f, 0}, {2, 0, 0}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), zone);
    EXPECT_EQ(hits[1].collider->gameObject(), wall);
    EXPECT_EQ(hits[2].collider->gameObject(), ball);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    // The sphere at (9, 0, 0), r 1, met at height 0.5: x = 9 - sqrt(0.75).
    EXPECT_NEAR(hits[2].point.x, 9 - std::sqrt(0.75f), 1e-3f);
    // On a unit sphere centred at height 0, the normal's y equals the height of the hit.
    EXPECT_NEAR(hits[2].normal.y, 0.5f, 1e-3f);
    // 5.4 ends just short of the wall's face at 5.5, which leaves only the zone.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5.4f).size(), 1u);
}

TEST_F(RayStage, MaskPicksLayersAndEmptyMaskSeesNothing) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::GetMask("Ground")));
    EXPECT_EQ(hit.collider->gameObject(), ball);
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::GetMask("Obstacle", "Ground")));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    // An unknown name gives mask 0, which must match no layer rather than fall back to a default.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::GetMask("Nothing")));
}

TEST_F(RayStage, RayStartingInsideAShapeDoesNotHitIt) {
    RaycastHit hit;
    // The ray starts at the wall's centre, so the next shape along it is the ball.
    ASSERT_TRUE(Physics::Raycast({6, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject(), ball);
}

TEST_F(RayStage, LayerChangeAndMovesReachQueriesAtOnce) {
    int obstacles = LayerMask::GetMask("Obstacle");
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, obstacles));
    wall->layer = LayerMask::NameToLayer("DisabledGround");
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, obstacles));
    wall->layer = LayerMask::NameToLayer("Obstacle");
    // The layer is right again by now, so the miss at y 0 can only come from the move.
    wall->transform()->set_position({6, 10, 0});
    Steps(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, obstacles));
    EXPECT_TRUE(Physics::Raycast({0, 10, 0}, {1, 0, 0}, 100, obstacles));
    // A move after this stretch's first query needs a sync to be seen before the next step.
    wall->transform()->set_position({6, 20, 0});
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 20, 0}, {1, 0, 0}, 100, obstacles));
}

TEST_F(RayStage, InactiveAndDisabledCollidersAreNotHit) {
    // Two ways out of the queries: the whole object inactive, or just its collider disabled.
    zone->SetActive(false);
    wall->GetComponent<Collider>()->set_enabled(false);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_EQ(hit.collider->gameObject(), ball);
}

TEST_F(RayStage, OverlapSphereFindsTouchedCollidersOnTheMask) {
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->gameObject()->name);
        // Sorted so that the comparison does not depend on the order in which the query finds
        // them.
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    // The gap between zone and wall runs from 3.5 to 5.5. Radius 1.1 round 4.5 reaches 3.4 and 5.6
    // and touches both; 0.9 reaches 3.6 and 5.4 and touches neither.
    EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 1.1f)), (V{"Wall", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 0.9f)), V{});
    // The wall is within reach too, its face being 1 away, but the mask leaves it out.
    EXPECT_EQ(names(Physics::OverlapSphere({7.5f, 0, 0}, 2.0f, LayerMask::GetMask("Ground"))),
              V{"Ball"});
    // Radius 0 asks which shapes contain the point; the random test below relies on this.
    EXPECT_EQ(names(Physics::OverlapSphere({9, 0, 0}, 0)), V{"Ball"});
}

TEST_F(PhysicsTest, ScaledAndRotatedShapesHitWhereTheyAre) {
    GameObject* box = Make("Box", {0, 5, 0});
    box->transform()->set_localScale({2, 1, 1});
    box->transform()->set_eulerAngles({0, 0, 90});  // local X now along world Y
    Box(box, {1, 1, 1});
    GameObject* capsule = Make("Capsule", {10, 0, 0});
    auto* cap = capsule->AddComponent<CapsuleCollider>();
    cap->direction = 0;
    cap->height = 4;
    cap->radius = 0.5f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 1, 0}, hit, 100));
    // The doubled side now stands along Y with a half length of 1, so the near face is at 5 - 1 =
    // 4.
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    // Half the height of 4 lies on each side of x 10, caps included, so the tip is at 8.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    Bounds b = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    Bounds c = cap->bounds();
    EXPECT_NEAR(c.extents.x, 2.0f, 1e-4f);
    EXPECT_NEAR(c.extents.z, 0.5f, 1e-4f);
}

// Queries use their own shape tests; Bullet's ray test on the same shapes is the reference.
// Rays start outside every shape (a ray never hits the shape around its origin).
TEST_F(PhysicsTest, RaysAndOverlapsAgreeWithBulletOnTurnedAndScaledShapes) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btCollisionWorld reference(&dispatcher, &broadphase, &config);
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    // Puts a Bullet twin of a collider into the reference world. The shape passed in must already
    // be scaled, while the centre is scaled and turned here by TransformPoint. The user pointer
    // leads back to the collider, so results compare by address. Bullet keeps only raw pointers,
    // so the two vectors own the shapes and objects.
    auto mirror = [&](Collider* c, std::unique_ptr<btCollisionShape> shape) {
        Transform* t = c->transform();
        auto o = std::make_unique<btCollisionObject>();
        Quaternion q = t->rotation();
        Vector3 p = t->TransformPoint(c->center);
        o->setWorldTransform(
            btTransform(btQuaternion(q.x, q.y, q.z, q.w), btVector3(p.x, p.y, p.z)));
        o->setCollisionShape(shape.get());
        o->setUserPointer(c);
        reference.addCollisionObject(o.get());
        shapes.push_back(std::move(shape));
        objects.push_back(std::move(o));
    };
    std::vector<Vector3> places;
    // A fixed seed gives the same shapes and rays on each run, so a reported ray number can be
    // found again.
    Random::InitState(11);
    auto r = [](float a, float b) { return Random::Range(a, b); };
    for (int i = 0; i < 24; ++i) {
        GameObject* go = Make("Shape" + std::to_string(i), {r(-8, 8), r(-8, 8), r(-3, 3)});
        places.push_back(go->transform()->position());
        go->transform()->set_eulerAngles({r(0, 360), r(0, 360), r(0, 360)});
        Vector3 s{r(0.5f, 2), r(0.5f, 2), r(0.5f, 2)};
        if (i % 3 == 1) s = {s.x, s.x, s.x};  // a sphere scales by its largest axis anyway
        go->transform()->set_localScale(s);
        if (i % 3 == 0) {
            // Every other box is a trigger, which the queries must find just like a solid one.
            BoxCollider* b = Box(go, {r(0.3f, 2), r(0.3f, 2), r(0.3f, 2)}, i % 2 == 0);
            b->center = {r(-0.5f, 0.5f), 0, r(-0.5f, 0.5f)};
            // btBoxShape takes half extents.
            Vector3 h = Vector3::Scale(b->size, s) * 0.5f;
            mirror(b, std::make_unique<btBoxShape>(btVector3(h.x, h.y, h.z)));
        } else if (i % 3 == 1) {
            auto* c = go->AddComponent<SphereCollider>();
            c->radius = r(0.3f, 1.2f);
            mirror(c, std::make_unique<btSphereShape>(c->radius * s.x));
        } else {
            auto* c = go->AddComponent<CapsuleCollider>();
            // Back to scale 1, so that radius and height go to Bullet as they are.
            go->transform()->set_localScale({1, 1, 1});
            // Capsules fall on i = 2, 5, 8, 11 and so on, so i % 9 takes them through X, Y and Z
            // in turn.
            c->direction = i % 9 == 2 ? 0 : i % 9 == 5 ? 1 : 2;
            c->radius = r(0.2f, 0.8f);
            c->height = r(1, 4);
            // Bullet measures a capsule between the centres of its caps: height 3 with radius 0.5
            // gives 2. Height 1 with radius 0.8 would give -0.6, and the clamp turns it into a
            // plain sphere.
            float seg = std::max(0.0f, c->height - 2 * c->radius);
            std::unique_ptr<btCollisionShape> shape;
            if (c->direction == 0) shape = std::make_unique<btCapsuleShapeX>(c->radius, seg);
            if (c->direction == 1) shape = std::make_unique<btCapsuleShape>(c->radius, seg);
            if (c->direction == 2) shape = std::make_unique<btCapsuleShapeZ>(c->radius, seg);
            mirror(c, std::move(shape));
        }
    }
    reference.updateAabbs();
    // Bullet's first hit, as a collider and a distance (null when it misses).
    auto expect = [&](Vector3 from, Vector3 dir, float& distance) -> void* {
        Vector3 to = from + dir * 30;
        btCollisionWorld::ClosestRayResultCallback cb(btVector3(from.x, from.y, from.z),
                                                      btVector3(to.x, to.y, to.z));
        // Picks Bullet's GJK cast for the ray test in place of its default method.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        reference.rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
        // The ray is 30 long and dir has unit length, so the fraction times 30 is the distance. On
        // a miss the fraction stays 1, and only the null result tells.
        distance = cb.m_closestHitFraction * 30;
        return cb.hasHit() ? cb.m_collisionObject->getUserPointer() : nullptr;
    };
    auto contains = [](const std::vector<Collider*>& found, Collider* c) {
        return std::find(found.begin(), found.end(), c) != found.end();
    };
    // The arbiter where the two differ: the first point along the ray inside some shape.
    auto firstInside = [](Vector3 from, Vector3 dir, float t0, float t1, float step,
                          float& t) -> Collider* {
        // t is left at the point found, which lies up to one step past the true surface.
        for (t = t0; t <= t1; t += step) {
            auto in = Physics::OverlapSphere(from + dir * t, 0);
            if (!in.empty()) return in[0];
        }
        return nullptr;
    };
    // Rays cast, rays that hit, and rays on which the two sides differed.
    int compared = 0, hits = 0, settled = 0;
    for (int i = 0; i < 2000; ++i) {
        // Aimed near a shape, so that most rays hit and many graze.
        Vector3 from{r(-12, 12), r(-12, 12), r(-5, 5)};
        Vector3 aim = places[static_cast<size_t>(Random::Range(0, 24))] +
                      Vector3(r(-1.5f, 1.5f), r(-1.5f, 1.5f), r(-1.5f, 1.5f));
        Vector3 dir = (aim - from).normalized();
        // Rays that start inside a shape are left out, as is a zero direction, which leads
        // nowhere.
        if (!Physics::OverlapSphere(from, 0).empty() || dir == Vector3::zero()) continue;
        ++compared;
        RaycastHit hit;
        bool found = Physics::Raycast(from, dir, hit, 30, Physics::AllLayers);
        Collider* ours = found ? hit.collider.get() : nullptr;
        float distance = 0;
        void* theirs = expect(from, dir, distance);
        // Bullet's convex casts stop a little short and now and then miss near an edge.
        if (theirs != ours || (found && std::fabs(hit.distance - distance) > 0.02f)) {
            // Neither side is taken at its word here: the scan along the ray decides. At up to
            // 30,000 overlap queries a ray, it is kept for the few that differ.
            ++settled;
            float t = 0;
            Collider* first = firstInside(from, dir, 0, 30, 1e-3f, t);
            if (!first && found)  // a graze thinner than the step: look closely around it
                first =
                    firstInside(from, dir, hit.distance - 1e-3f, hit.distance + 1e-3f, 1e-5f, t);
            // This covers misses too: if the scan finds nothing, our ray must have found nothing.
            EXPECT_EQ(ours, first) << "ray " << i;
            if (first && found) {
                EXPECT_NEAR(hit.distance, t, 2e-3f) << "ray " << i;
            }
        }
        if (!found) continue;
        ++hits;
        // The normal faces the ray and leads out of the shape, from a point on its surface.
        EXPECT_NEAR(hit.normal.magnitude(), 1.0f, 1e-4f) << "ray " << i;
        EXPECT_LT(Vector3::Dot(hit.normal, dir), 0.0f) << "ray " << i;
        // Two thousandths under the surface the point must be inside the shape hit, and as far
        // above it outside.
        EXPECT_TRUE(contains(Physics::OverlapSphere(hit.point - hit.normal * 2e-3f, 0), ours))
            << "ray " << i;
        EXPECT_FALSE(contains(Physics::OverlapSphere(hit.point + hit.normal * 2e-3f, 0), ours))
            << "ray " << i;
        auto all = Physics::RaycastAll(from, dir, 30, Physics::AllLayers);
        ASSERT_FALSE(all.empty());
        // RaycastAll must begin with the very hit that Raycast returns.
        EXPECT_EQ(all[0].collider.get(), ours);
        EXPECT_FLOAT_EQ(all[0].distance, hit.distance);
    }
    // These guard the test itself: fewer than one ray in fifty may need the scan, and enough rays
    // must be cast and hit for the agreement to mean something.
    EXPECT_LT(settled, compared / 50);
    EXPECT_GT(compared, 1000);
    EXPECT_GT(hits, compared / 2);

    // Overlaps are compared one way only: whatever Bullet finds clearly overlapping must be in our
    // result, but extra colliders in ours are not reported.
    for (int i = 0; i < 300; ++i) {
        Vector3 at{r(-10, 10), r(-10, 10), r(-4, 4)};
        float radius = r(0.1f, 3);
        btSphereShape probeShape(radius);
        btCollisionObject probe;
        probe.setCollisionShape(&probeShape);
        probe.setWorldTransform(
            btTransform(btQuaternion::getIdentity(), btVector3(at.x, at.y, at.z)));
        // Collects the colliders that touch the probe. The probe has no user pointer and so drops
        // out, whichever side of the pair it is on. A shape with several contact points may be
        // listed more than once, which does no harm to a membership check.
        struct Gather : btCollisionWorld::ContactResultCallback {
            std::vector<void*> found;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                     int, const btCollisionObjectWrapper* b, int, int) override {
                // A margin of a thousandth keeps near-touching pairs out of the comparison.
                if (cp.getDistance() < -1e-3f)
                    for (const auto* w : {a, b})
                        if (void* c = w->getCollisionObject()->getUserPointer()) found.push_back(c);
                return 0;
            }
        } deep;
        reference.contactTest(&probe, deep);
        std::vector<Collider*> got = Physics::OverlapSphere(at, radius);
        for (void* c : deep.found)
            EXPECT_TRUE(contains(got, static_cast<Collider*>(c))) << "overlap " << i;
    }
}

// Bad numbers from game code (a NaN impulse) must not take the other colliders out of queries.
TEST_F(PhysicsTest, BodyPushedToNaNLeavesQueriesOfTheOthersWhole) {
    // Crates one unit wide at x 0, 2, 4 up to 22, with the ball in the gap at 3.
    for (int i = 0; i < 12; ++i) Box(Make("Crate", {static_cast<float>(i) * 2, 0, 0}), {1, 1, 1});
    GameObject* ball = Make("Ball", {3, 0, 0});
    Rigidbody* rb = Ball(ball, false);
    rb->AddForce({std::numeric_limits<float>::quiet_NaN(), 0, 0}, ForceMode::VelocityChange);
    // The steps carry the NaN from the velocity into the ball's position.
    Steps(3);
    for (int i = 0; i < 12; ++i) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({static_cast<float>(i) * 2, -5, 0}, {0, 1, 0}, hit, 10));
        // From y -5 up to the crate's lower face at -0.5.
        EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    }
    // The farthest crate, at x 22, is well within 30, so all twelve count; the ball is not among
    // them.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 30).size(), 12u);
}
