/*
 * Steps agents across freshly built meshes and checks where they go, which way they face and what
 * they report. Each test builds a room with NavMesh::Build, makes its agents with MakeAgent, sets
 * destinations and runs Engine::Frame at 60 steps per second, reading results back from the
 * component, its transform or the Detour crowd. Mesh, scene and engine are global state, which
 * NavTest::TearDown resets after each test. Floors lie in the XY plane with up along -Z, and
 * default build settings keep agent centres about 0.5 inside the edges, so a 12 wide room is
 * walkable up to x 11.5.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <DetourCrowd.h>

#include <cmath>

#include "nav_fixture.h"
#include "platform/core/game_object.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_crowd.h"

using namespace platform;

namespace {

// A 12 x 6 room split by a wall from the bottom edge up to y 4.5.
NavGeometry WalledRoom() {
    NavGeometry g;
    AddFloorRect(g, {0, 0}, {12, 6});
    // The opening above the wall is 1.5 high, y 4.5 to 6. With 0.5 taken off both sides, agent
    // centres have only about y 5 to 5.5 to pass through.
    AddWallRect(g, {5.8f, 0}, {6.2f, 4.5f});
    return g;
}

NavGeometry Room(float w, float h) {
    NavGeometry g;
    AddFloorRect(g, {0, 0}, {w, h});
    return g;
}

// Measured through Vector2, so a difference in height does not count.
float Ground(Vector3 a, Vector3 b) {
    return Vector2::Distance(a, b);
}

}  // namespace

TEST_F(NavTest, AgentWalksAroundTheWallAndStopsWithinItsStoppingDistance) {
    ASSERT_TRUE(NavMesh::Build(WalledRoom(), {}));
    NavMeshAgent* agent = MakeAgent({2, 1, 0});
    agent->stoppingDistance = 0.5f;
    const Vector3 goal{10, 1, 0};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_FALSE(agent->pathPending());
    EXPECT_TRUE(agent->hasPath());
    // The straight line from (2, 1) to (10, 1) is only 8 long. Going up to y 5 and back down is
    // nearly 12, so a value above 10 shows that the wall is taken into account before any frame
    // has run.
    EXPECT_GT(agent->remainingDistance(), 10.0f) << "measured along the way round, at once";

    float last = agent->remainingDistance();
    int frames = 0;
    // The cap of 600 frames is ten seconds of game time; it ends the loop if the agent never
    // arrives, and the check on frames below then fails.
    for (; agent->hasPath() && frames < 600; ++frames) {
        Frames(1);
        Vector3 p = agent->transform()->position();
        // The forbidden box is the wall grown by 0.2 at its sides and 0.1 at its end, less than
        // the 0.5 margin, so a small cut at the corner is tolerated.
        EXPECT_FALSE(p.x > 5.6f && p.x < 6.4f && p.y < 4.6f) << "through the wall at " << p.y;
        // The distance left may grow by no more than 0.05 from one frame to the next, which
        // catches a path that flips to a longer way round.
        EXPECT_LE(agent->remainingDistance(), last + 0.05f) << "frame " << frames;
        EXPECT_NEAR(p.z, 0, 0.02f);
        last = agent->remainingDistance();
    }
    EXPECT_LT(frames, 600);
    EXPECT_LE(agent->remainingDistance(), agent->stoppingDistance);
    Vector3 stopped = agent->transform()->position();
    EXPECT_LE(Ground(stopped, goal), 0.5f + 0.05f);
    EXPECT_GT(Ground(stopped, goal), 0.3f) << "it stops at the stopping distance, not at the goal";
    EXPECT_EQ(agent->velocity(), Vector3::zero());
    // Exact equality over half a second: an arrived agent must not drift or be nudged back toward
    // the goal.
    Frames(30);
    EXPECT_EQ(agent->transform()->position(), stopped);
}

TEST_F(NavTest, FacingFollowsTravelAtTheTurnRateWithUpAlongMinusZ) {
    ASSERT_TRUE(NavMesh::Build(Room(24, 12), {}));
    NavMeshAgent* agent = MakeAgent({4, 6, 0});
    agent->angularSpeed = 90;
    Transform* t = agent->transform();

    // Game code turning the object (0, 0, h) sets the facing the agent takes next update.
    t->set_localEulerAngles({0, 0, 37});
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(agent->facing(), 37), 0, 1e-3f);
    EXPECT_NEAR(Vector3::Distance(t->up(), {0, 0, -1}), 0, 1e-5f);
    // Heading 0 is +Y and angles grow toward -X, so heading h points along (-sin h, cos h).
    // Heading 90 is -X and 270 is +X.
    Vector3 heading37{-std::sin(37 * Mathf::Deg2Rad), std::cos(37 * Mathf::Deg2Rad), 0};
    EXPECT_NEAR(Vector3::Distance(t->forward(), heading37), 0, 1e-5f);

    // Walking off toward +X (heading 270) from heading 37: a 127 degree turn at 90 per second.
    ASSERT_TRUE(agent->SetDestination({22, 6, 0}));
    // At 90 degrees per second a frame may turn 1.5 degrees, so 127 degrees take about 85 frames
    // and the 120 run here leave some to spare.
    float previous = agent->facing();
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        EXPECT_LE(std::fabs(Mathf::DeltaAngle(previous, agent->facing())), 90.0f / 60 + 1e-3f);
        previous = agent->facing();
    }
    EXPECT_NEAR(Mathf::DeltaAngle(agent->facing(), 270), 0, 2.0f);
    // The tolerance matches the 2 degrees above: two unit vectors 2 degrees apart differ by about
    // 0.035.
    EXPECT_NEAR(Vector3::Distance(t->forward(), {1, 0, 0}), 0, 0.04f);
    EXPECT_NEAR(Vector3::Distance(t->up(), {0, 0, -1}), 0, 1e-5f);
}

TEST_F(NavTest, DisabledAgentStaysStillAndReenablingPutsItBackOnTheMesh) {
    ASSERT_TRUE(NavMesh::Build(Room(12, 6), {}));
    NavMeshAgent* agent = MakeAgent({2, 3, 0});
    Transform* t = agent->transform();
    ASSERT_TRUE(agent->SetDestination({10, 3, 0}));
    Frames(20);
    agent->set_enabled(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->hasPath());
    Vector3 where = t->position();
    Quaternion turned = t->rotation();
    Frames(30);
    EXPECT_EQ(t->position(), where);
    EXPECT_EQ(t->rotation(), turned);

    // Moved while disabled, above the floor and inside the eroded margin (as a jump leaves it).
    t->set_position({0.1f, 4, -0.5f});
    t->set_localEulerAngles({0, 0, 90});
    Frames(5);
    EXPECT_EQ(t->position(), Vector3(0.1f, 4, -0.5f));
    // Enabling places the agent at once, before any frame: x 0.1 is pushed in to the mesh edge at
    // 0.5, y stays, and the height of -0.5 drops to the floor.
    agent->set_enabled(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(t->position().x, 0.5f, 0.05f);
    EXPECT_NEAR(t->position().y, 4, 0.01f);
    EXPECT_NEAR(t->position().z, 0, 0.02f);
    // The facing, unlike the position, is checked only after a frame, since the agent takes the
    // transform's turn in its update.
    Frames(1);
    EXPECT_NEAR(Mathf::DeltaAngle(agent->facing(), 90), 0, 1e-3f);
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavTest, TwoAgentsPassEachOtherWithoutOverlapping) {
    ASSERT_TRUE(NavMesh::Build(Room(12, 4), {}));
    NavMeshAgent* a = MakeAgent({1, 2, 0}, "A");
    NavMeshAgent* b = MakeAgent({11, 2, 0}, "B");
    ASSERT_TRUE(a->SetDestination({11, 2, 0}));
    ASSERT_TRUE(b->SetDestination({1, 2, 0}));
    // Starts far above any real distance so that the first frame replaces it.
    float closest = 1e9f;
    for (int i = 0; i < 600 && (a->hasPath() || b->hasPath()); ++i) {
        Frames(1);
        closest = std::min(closest, Ground(a->transform()->position(), b->transform()->position()));
    }
    // Both start on the same line head on, so they must swerve. A tenth of the summed radii is
    // allowed as overlap while they squeeze by.
    EXPECT_GE(closest, (a->radius + b->radius) * 0.9f);
    EXPECT_LT(Ground(a->transform()->position(), {11, 2, 0}), 0.3f);
    EXPECT_LT(Ground(b->transform()->position(), {1, 2, 0}), 0.3f);
}

// An agent sent through one that stands in its way: with obstacle avoidance it swings round
// it; without, it keeps to the line, facing it, and is held off at their two radii.
TEST_F(NavTest, WithoutObstacleAvoidanceAnAgentRunsStraightAtOneInItsWay) {
    for (const bool avoids : {true, false}) {
        SCOPED_TRACE(avoids ? "avoids" : "runs straight");
        ASSERT_TRUE(NavMesh::Build(Room(12, 8), {}));
        NavMeshAgent* runner = MakeAgent({1, 4, 0}, "Runner");
        NavMeshAgent* stander = MakeAgent({7, 4, 0}, "Stander");
        runner->obstacleAvoidance = avoids;
        ASSERT_TRUE(runner->SetDestination({11, 4, 0}));
        float offLine = 0, closest = 1e9f;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            const Vector3 at = runner->transform()->position();
            // Sideways drift counts only until the runner draws level with the stander; what it
            // does after that says nothing about avoidance.
            if (at.x < stander->transform()->position().x)
                offLine = std::max(offLine, std::abs(at.y - 4));
            closest = std::min(closest, Ground(at, stander->transform()->position()));
        }
        if (avoids) {
            EXPECT_GT(offLine, runner->radius);
        } else {
            EXPECT_LT(offLine, 0.05f);
            // -90 is the same heading as 270, straight along +X.
            EXPECT_NEAR(Mathf::DeltaAngle(runner->facing(), -90), 0, 1);
            const float touching = runner->radius + stander->radius;
            EXPECT_GE(closest, touching * 0.9f);
            EXPECT_LT(closest, touching * 1.1f);
        }
        // The second pass needs an empty world, or the first pair would still stand in the room.
        // The listener is left in place, so the errors check at the end covers both passes.
        Scenes::ResetAll();
        Engine::Reset();
        NavMesh::Clear();
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(NavTest, DestinationOffTheMeshIsTheNearestPointOnIt) {
    ASSERT_TRUE(NavMesh::Build(WalledRoom(), {}));
    NavMeshAgent* agent = MakeAgent({2, 2, 0});
    ASSERT_TRUE(agent->SetDestination({20, 3, -3}));
    // The floor ends at x 12, and the margin of 0.5 puts the nearest mesh point at 11.5.
    EXPECT_NEAR(agent->destination().x, 11.5f, 0.05f);
    EXPECT_NEAR(agent->destination().y, 3, 0.1f);
    EXPECT_NEAR(agent->destination().z, 0, 0.02f);
    for (int i = 0; i < 600 && agent->hasPath(); ++i) Frames(1);
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0) << "arrived, as a zero stopping distance asks";
    EXPECT_LT(Ground(agent->transform()->position(), agent->destination()), 0.06f);
}

TEST_F(NavTest, StopResetPathAndWarp) {
    ASSERT_TRUE(NavMesh::Build(Room(12, 6), {}));
    NavMeshAgent* agent = MakeAgent({2, 3, 0});
    Transform* t = agent->transform();
    ASSERT_TRUE(agent->SetDestination({10, 3, 0}));
    Frames(10);
    agent->Stop();
    // Taken right after Stop with no frame between, so even one frame of slowing down would fail
    // the check.
    Vector3 held = t->position();
    Frames(10);
    EXPECT_EQ(t->position(), held);
    EXPECT_TRUE(agent->hasPath()) << "a stopped agent keeps its path";
    // Clearing the flag is enough to walk on; no new SetDestination is needed because the path was
    // kept.
    agent->isStopped = false;
    Frames(10);
    EXPECT_GT(t->position().x, held.x);

    agent->ResetPath();
    EXPECT_FALSE(agent->hasPath());
    EXPECT_EQ(agent->remainingDistance(), 0);
    held = t->position();
    Frames(10);
    EXPECT_EQ(t->position(), held);

    EXPECT_TRUE(agent->Warp({8, 5.9f, 0}));
    EXPECT_NEAR(t->position().y, 5.5f, 0.05f);
    EXPECT_FALSE(agent->Warp({40, 40, 0})) << "too far from the mesh";
    // Just one error in the whole test: the refused Warp logs it, while the one that was pulled in
    // from y 5.9 to 5.5 logs none.
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(NavTest, GameCodeMovingAnAgentTeleportsItAndItsPathFollows) {
    ASSERT_TRUE(NavMesh::Build(Room(12, 6), {}));
    NavMeshAgent* agent = MakeAgent({2, 3, 0});
    ASSERT_TRUE(agent->SetDestination({10, 3, 0}));
    Frames(5);
    agent->transform()->set_position({9, 5, 0});
    Frames(1);
    EXPECT_LT(Ground(agent->transform()->position(), {9, 5, 0}), 0.2f);
    EXPECT_TRUE(agent->hasPath());
    // From (9, 5) to (10, 3) is about 2.24, while from the old spot near x 2 it would be close to
    // 8. The bound shows that the path was measured again from the new place.
    EXPECT_LT(agent->remainingDistance(), 2.5f);
}

TEST_F(NavTest, AgentsWaitForTheMeshAndFollowItsRebuilds) {
    NavMeshAgent* agent = MakeAgent({3, 3, -0.2f});
    EXPECT_FALSE(agent->isOnNavMesh());
    EXPECT_FALSE(agent->SetDestination({5, 5, 0}));
    ASSERT_TRUE(NavMesh::Build(Room(6, 6), {}));
    // Build itself puts the waiting agent on the mesh; no frame has run yet.
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_NEAR(agent->transform()->position().z, 0, 0.02f);
    ASSERT_TRUE(agent->SetDestination({5, 5, 0}));
    ASSERT_TRUE(NavMesh::Build(Room(8, 8), {}));
    EXPECT_TRUE(agent->hasPath()) << "the destination survives a rebuild";
    NavMesh::Clear();
    EXPECT_FALSE(agent->isOnNavMesh());
    Frames(3);  // no mesh, no crowd: nothing to step
}

TEST_F(NavTest, SpeedZeroHoldsTheAgentAtOnceFacingWhereGameCodeTurnedIt) {
    ASSERT_TRUE(NavMesh::Build(Room(12, 6), {}));
    NavMeshAgent* agent = MakeAgent({2, 3, 0});
    Transform* t = agent->transform();
    ASSERT_TRUE(agent->SetDestination({10, 3, 0}));
    Frames(30);
    ASSERT_GT(agent->velocity().magnitude(), 1.0f);

    // As an attack does: speed to 0, then face the victim.
    agent->speed = 0;
    t->set_localEulerAngles({0, 0, 120});
    // One frame lets the agent take the new speed and turn before the resting position is
    // recorded.
    Frames(1);
    Vector3 held = t->position();
    Frames(30);
    EXPECT_LT(Ground(t->position(), held), 1e-3f) << "no coasting on the old speed";
    // The path still leads toward heading 270, yet the facing stays at 120 because an agent that
    // does not move has no travel direction to follow.
    EXPECT_NEAR(Mathf::DeltaAngle(agent->facing(), 120), 0, 1e-3f);
    EXPECT_TRUE(agent->hasPath());

    agent->speed = 3.5f;
    Frames(30);
    EXPECT_GT(t->position().x, held.x + 0.5f);
}

TEST_F(NavTest, AgentSizesAndSpeedsOutOfRangeStillWalkOnTheMesh) {
    // Detour turns positions ± radius into grid cells: an infinite or NaN size was undefined
    // (on ARM, whose conversions saturate, the crowd's grid walk would run for ever).
    ASSERT_TRUE(NavMesh::Build(Room(12, 6), {}));
    // 1e30 is finite, so a check for infinity and NaN alone would let it through.
    const float bad[] = {INFINITY, NAN, 1e30f};
    for (float value : bad) {
        NavMeshAgent* agent = MakeAgent({2, 3, 0});
        agent->radius = value;
        agent->height = value;
        agent->acceleration = value;
        agent->speed = value;
        ASSERT_TRUE(agent->SetDestination({10, 3, 0}));
        Frames(120);
        // Reads the parameters the crowd really holds, since the component's own fields may keep
        // the bad value.
        dtCrowd* crowd = NavCrowd::crowd();
        for (int i = 0; i < crowd->getAgentCount(); ++i) {
            const dtCrowdAgent* a = crowd->getAgent(i);
            // getAgentCount is the size of Detour's agent pool, not the number in use, so free
            // slots have to be skipped.
            if (!a->active) continue;
            // A comparison with NaN is false, so this line fails for a NaN radius as well as for
            // one that is too large.
            EXPECT_LE(a->params.radius, NavCrowd::kMaxAgentRadius) << value;
            EXPECT_TRUE(std::isfinite(a->params.height) && std::isfinite(a->params.maxSpeed) &&
                        std::isfinite(a->params.maxAcceleration))
                << value;
        }
        Vector3 p = agent->transform()->position();
        EXPECT_TRUE(p.isFinite()) << value;
        EXPECT_TRUE(p.x >= 0 && p.x <= 12 && p.y >= 0 && p.y <= 6) << value << ": " << p.x;
        // Takes this agent out of play so that the next value starts at (2, 3) without a
        // neighbour.
        agent->gameObject()->SetActive(false);
    }
}
