#include "physics_fixture.h"

using namespace platform;

// Along +X: a trigger at x 3, a solid box on "Obstacle" at x 6, a sphere on "Ground" at x 9.
class RayStage : public PhysicsTest {
protected:
    GameObject* zone = nullptr;
    GameObject* wall = nullptr;
    GameObject* ball = nullptr;
    void SetUp() override {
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
    auto hits = Physics::RaycastAll({0, 0.5f, 0}, {2, 0, 0}, 100);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider->gameObject(), zone);
    EXPECT_EQ(hits[1].collider->gameObject(), wall);
    EXPECT_EQ(hits[2].collider->gameObject(), ball);
    EXPECT_NEAR(hits[1].distance, 5.5f, 1e-4f);
    // The sphere at (9, 0, 0), r 1, met at height 0.5: x = 9 - sqrt(0.75).
    EXPECT_NEAR(hits[2].point.x, 9 - std::sqrt(0.75f), 1e-3f);
    EXPECT_NEAR(hits[2].normal.y, 0.5f, 1e-3f);
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {1, 0, 0}, 5.4f).size(), 1u);
}

TEST_F(RayStage, MaskPicksLayersAndEmptyMaskSeesNothing) {
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::GetMask("Ground")));
    EXPECT_EQ(hit.collider->gameObject(), ball);
    ASSERT_TRUE(
        Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100, LayerMask::GetMask("Obstacle", "Ground")));
    EXPECT_EQ(hit.collider->gameObject(), wall);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, 100, LayerMask::GetMask("Nothing")));
}

TEST_F(RayStage, RayStartingInsideAShapeDoesNotHitIt) {
    RaycastHit hit;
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
        std::sort(out.begin(), out.end());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 1.1f)), (V{"Wall", "Zone"}));
    EXPECT_EQ(names(Physics::OverlapSphere({4.5f, 0, 0}, 0.9f)), V{});
    EXPECT_EQ(names(Physics::OverlapSphere({7.5f, 0, 0}, 2.0f, LayerMask::GetMask("Ground"))),
              V{"Ball"});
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
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {1, 0, 0}, hit, 100));
    EXPECT_NEAR(hit.distance, 8.0f, 1e-3f);
    Bounds b = box->GetComponent<BoxCollider>()->bounds();
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(b.extents.y, 1.0f, 1e-4f);
    Bounds c = cap->bounds();
    EXPECT_NEAR(c.extents.x, 2.0f, 1e-4f);
    EXPECT_NEAR(c.extents.z, 0.5f, 1e-4f);
}
