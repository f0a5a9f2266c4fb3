#include <gtest/gtest.h>

#include <cmath>

#include "nav_fixture.h"

using namespace platform;

namespace {

// An L: a 10 x 3 room with a 2 x 5 arm going up (+Y) on its left, and a wall from the room's
// bottom edge that leaves a gap above it. Nothing about it is symmetric.
NavGeometry LStage() {
    NavGeometry g;
    AddFloorRect(g, {0, 0}, {10, 3});
    AddFloorRect(g, {0, 3}, {2, 8});
    AddWallRect(g, {4.8f, 0}, {5.2f, 1.5f});
    return g;
}

}  // namespace

TEST_F(NavTest, MeshKeepsTheStageLayoutAndErodesByTheRadius) {
    ASSERT_TRUE(NavMesh::Build(LStage(), {}));
    struct Case {
        Vector3 probe;
        Vector3 expected;
        float tolerance;
    };
    const Case cases[] = {
        {{8, 1, 0}, {8, 1, 0}, 0.01f},        // in the room
        {{1, 6, 0}, {1, 6, 0}, 0.01f},        // in the arm, which goes toward +Y
        {{8, 6, 0}, {8, 2.5f, 0}, 0.1f},      // beside the arm: back to the room's top edge
        {{0.1f, 1, 0}, {0.5f, 1, 0}, 0.1f},   // against the left edge: one radius in
        {{1, 7.9f, 0}, {1, 7.5f, 0}, 0.1f},   // the arm's far end
        {{5, 2.2f, 0}, {5, 2.2f, 0}, 0.01f},  // the gap above the wall stays open
        {{8, 1, -0.6f}, {8, 1, 0}, 0.01f},    // above the floor: down onto it
    };
    for (const Case& c : cases) {
        NavMeshHit hit;
        ASSERT_TRUE(NavMesh::SamplePosition(c.probe, hit, 4)) << c.probe.x << "," << c.probe.y;
        EXPECT_NEAR(hit.position.x, c.expected.x, c.tolerance) << c.probe.x << "," << c.probe.y;
        EXPECT_NEAR(hit.position.y, c.expected.y, c.tolerance) << c.probe.x << "," << c.probe.y;
        EXPECT_NEAR(hit.position.z, 0, 0.02f) << "floors stay at Z 0";
    }
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({8, 6, 0}, hit, 1)) << "farther than asked";
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0.5f, 0}, hit, 0.3f)) << "inside the wall";
    EXPECT_FALSE(hit.hit);
}

TEST_F(NavTest, PathGoesAroundTheWallAndUpTheArm) {
    ASSERT_TRUE(NavMesh::Build(LStage(), {}));
    std::vector<Vector3> corners;
    ASSERT_TRUE(NavMesh::CalculatePath({8, 0.7f, 0}, {1, 7, 0}, corners));
    ASSERT_GE(corners.size(), 3u);
    EXPECT_NEAR(corners.front().x, 8, 0.01f);
    EXPECT_NEAR(corners.back().y, 7, 0.01f);
    bool crossedAboveWall = false;
    for (size_t i = 1; i < corners.size(); ++i) {
        Vector3 a = corners[i - 1], b = corners[i];
        if ((a.x - 5) * (b.x - 5) <= 0) {
            float t = (5 - a.x) / (b.x - a.x);
            crossedAboveWall = a.y + (b.y - a.y) * t > 1.6f;  // the wall ends at 1.5
        }
    }
    EXPECT_TRUE(crossedAboveWall);
}

TEST_F(NavTest, BadInputIsRefusedWithAMessage) {
    auto floor = [](Vector2 lo, Vector2 hi) {
        NavGeometry g;
        AddFloorRect(g, lo, hi);
        return g;
    };
    NavGeometry empty;
    NavGeometry buried = LStage();
    buried.AddObstacleBox(Matrix4x4(1.0f), {5, 5, -1}, {20, 20, 2});
    NavGeometry nan;
    nan.AddFloorTriangle({0, 0, 0}, {NAN, 0, 0}, {0, 1, 0});
    NavGeometry farObstacle = LStage();
    AddWallRect(farObstacle, {1e30f, 0}, {2e30f, 1});
    // Each of these crashed inside Recast (a zero-width grid, float cell edges that collapse
    // far from the origin, a grid size that overflowed int) or fed it undefined conversions.
    const NavGeometry huge = floor({0, 0}, {1e6f, 1e6f}), zeroWide = floor({3, 0}, {3, 10}),
                      zeroDeep = floor({0, 4}, {10, 4}), at1e8 = floor({1e8f, 0}, {1e8f + 14, 10}),
                      near1e7 = floor({1e7f, 1e7f}, {1e7f + 14, 1e7f + 10}),
                      sliver = floor({0, 0}, {1e9f, 0.001f});
    auto with = [](auto change) {
        NavMeshBuildSettings s;
        change(s);
        return s;
    };
    struct Case {
        const NavGeometry* geometry;
        NavMeshBuildSettings settings;
        const char* reason;
        bool foundByCheck = true;  // false: only the build itself finds it
    };
    const NavGeometry stage = LStage();
    const Case cases[] = {
        {&empty, {}, "no floor"},
        {&buried, {}, "nothing is walkable", false},
        {&huge, {}, "too far for cells of"},
        {&nan, {}, "not finite"},
        {&zeroWide, {}, "no extent: the grid is 0 x"},
        {&zeroDeep, {}, "no extent: the grid is 60 x 0"},
        {&at1e8, {}, "reach 1e+08 from the origin"},
        {&near1e7, {}, "reach 1e+07 from the origin"},
        {&sliver, {}, "too far for cells of"},
        {&farObstacle, {}, "reach 2e+30 from the origin"},
        {&stage, with([](auto& s) { s.agentRadius = -1; }), "out of range"},
        {&stage, with([](auto& s) { s.agentRadius = INFINITY; }), "out of range"},
        {&stage, with([](auto& s) { s.cellHeight = NAN; }), "out of range"},
        {&stage, with([](auto& s) { s.cellSize = 1e-30f; }), "agent spans"},
        {&stage, with([](auto& s) { s.agentRadius = 1e-45f; }), "cell size is 0"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(NavMesh::Build(stage, {}));
        errors.clear();
        std::string why;
        EXPECT_EQ(NavMeshBuilder::Check(*c.geometry, c.settings, why), !c.foundByCheck) << c.reason;
        if (c.foundByCheck) {
            EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        }
        EXPECT_FALSE(NavMesh::Build(*c.geometry, c.settings)) << c.reason;
        EXPECT_FALSE(NavMesh::hasData()) << "a failed build leaves no stale mesh";
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
    }
    // The limits leave room: a room 20,000 units out still builds.
    EXPECT_TRUE(NavMesh::Build(floor({20000, 20000}, {20014, 20010}), {}));
}

TEST_F(NavTest, TiltedObstaclesBlockByTheirOutline) {
    NavGeometry g;
    AddFloorRect(g, {0, 0}, {10, 10});
    // A box turned 45 degrees about Z, and a capsule lying along X.
    g.AddObstacleBox(TRS({3, 3, -1}, Quaternion::Euler(0, 0, 45), Vector3::one()), {}, {2, 2, 2});
    g.AddObstacleCapsule({6, 7, -0.5f}, {9, 7, -0.5f}, 0.5f);
    ASSERT_TRUE(NavMesh::Build(g, {}));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({3, 3, 0}, hit, 1.0f));
    // The box's corner points along X now, so its side along the diagonal is free sooner.
    EXPECT_FALSE(NavMesh::SamplePosition({4.3f, 3, 0}, hit, 0.2f));
    EXPECT_TRUE(NavMesh::SamplePosition({4.3f, 4.3f, 0}, hit, 0.05f));
    EXPECT_FALSE(NavMesh::SamplePosition({7.5f, 7, 0}, hit, 0.5f));
    EXPECT_TRUE(NavMesh::SamplePosition({7.5f, 8.3f, 0}, hit, 0.05f));
}
