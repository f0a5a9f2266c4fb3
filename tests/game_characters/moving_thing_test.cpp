// Route walking, one physics step per KeepMoving call as the stage makes them: speed, the route's
// end by loop type, turning, and the smoothed-path form.
#include <gtest/gtest.h>

#include <cmath>

#include "game/characters/moving_thing.h"
#include "game/path/curve_line_smoother.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/math/mathf.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/game_world_fixture.h"

using game::MovingThing;
using game::State;
using namespace platform;

namespace {

// A mover whose settings the test sets directly, counting its finishes.
class Walker : public MovingThing {
public:
    using MovingThing::loopType;
    using MovingThing::pathMakerController;
    // Counts the calls of OnFinishMoving. The override still passes them to the base class, so a
    // Walker ends its route as a plain MovingThing does.
    int finishes = 0;
    void OnFinishMoving() override {
        ++finishes;
        MovingThing::OnFinishMoving();
    }
};

// No frames are run to move the walkers. The tests call KeepMoving themselves, which makes the
// number of steps exact and lets positions be worked out by hand.
class MovingThingTest : public GameWorldTest {
protected:
    MovingThingTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}
    // The loop type is set before the caller starts a route. Without an argument the walker stops
    // at the route's end.
    Walker* MakeWalker(Vector3 at, EndOfPathInstruction loop = EndOfPathInstruction::Stop) {
        GameObject* go = Scenes::Active().CreateObject("Walker");
        go->transform()->set_position(at);
        auto* walker = go->AddComponent<Walker>();
        walker->loopType = loop;
        return walker;
    }
    static void Steps(MovingThing* m, int n) {
        for (int i = 0; i < n; ++i) m->KeepMoving();
    }
    static Vector3 Position(MovingThing* m) { return m->transform()->position(); }
    // This is the local turn about Z, read back in the range 0 to 360, so a walker under a turned
    // parent does not show its world heading here.
    static float Facing(MovingThing* m) { return m->transform()->localEulerAngles().z; }
};

constexpr float kSpeed = 5;  // 0.1 a step of 0.02 s

TEST_F(MovingThingTest, WaypointsAreWalkedAtTheSpeedGivenOnTheGround) {
    ASSERT_EQ(Time::fixedDeltaTime(), 0.02f);
    Walker* w = MakeWalker({0, 0, -0.3f});
    PointArray route = MakePointArray({{1, 0, -0.1f}, {1, 0.5f, -0.1f}});
    w->StartMoving(route, kSpeed);
    EXPECT_EQ(w->wayPoints, route) << "held, not copied";
    EXPECT_EQ(w->CurrentState, State::MoveByPath);

    w->KeepMoving();
    EXPECT_NEAR(Position(w).x, 0.1f, 1e-6f);
    EXPECT_EQ(Position(w).z, 0) << "waypoint walkers stand on the ground";
    EXPECT_NEAR(w->CurrentVelocity.x, -0.1f, 1e-6f) << "the reverse of the step";
    EXPECT_NEAR(w->CurrentVelocity.z, -0.3f, 1e-6f);
    EXPECT_EQ(w->lastPos, Position(w));
    EXPECT_NEAR(Mathf::DeltaAngle(Facing(w), -18), 0, 1e-3f)
        << "a step along +X turns it a fifth of the way to heading -90";

    Steps(w, 9);
    EXPECT_NEAR(Position(w).x, 1, 1e-5f);
    EXPECT_EQ(w->waypointIndex, 1);
    Steps(w, 5);
    EXPECT_EQ(w->finishes, 1);
    EXPECT_EQ(w->CurrentState, State::Idle);
    EXPECT_NEAR(Position(w).y, 0.5f, 1e-5f);
    Steps(w, 3);
    EXPECT_NEAR(Position(w).y, 0.5f, 1e-5f) << "idle: no more movement";
    EXPECT_EQ(w->finishes, 1);
}

TEST_F(MovingThingTest, TheRoutesEndByLoopType) {
    // The first step reaches the first point, where the walker stands; ten more reach (0, 1),
    // then four more.
    struct Case {
        EndOfPathInstruction loop;
        // With Loop, steps 12 to 15 walk four times 0.1 down from 1, giving 0.6. With Reverse,
        // step 12 is spent on the new first point, where the walker already stands, so three steps
        // remain and give 0.7.
        float y;  // after fifteen steps
        State state;
        std::vector<Vector3> routeAfter;
    } cases[] = {
        {EndOfPathInstruction::Stop, 1, State::Idle, {{0, 0, 0}, {0, 1, 0}}},
        // Straight back toward the first point.
        {EndOfPathInstruction::Loop, 0.6f, State::MoveByPath, {{0, 0, 0}, {0, 1, 0}}},
        // Again the first step of the reversed route only reaches its first point.
        {EndOfPathInstruction::Reverse, 0.7f, State::MoveByPath, {{0, 1, 0}, {0, 0, 0}}},
    };
    for (const Case& c : cases) {
        Walker* w = MakeWalker({0, 0, 0}, c.loop);
        // The route is built afresh for each case, because Reverse changes the array it is given.
        PointArray route = MakePointArray({{0, 0, 0}, {0, 1, 0}});
        w->StartMoving(route, kSpeed);
        Steps(w, 15);
        EXPECT_NEAR(Position(w).y, c.y, 1e-5f) << EnumToString(c.loop);
        EXPECT_EQ(w->CurrentState, c.state) << EnumToString(c.loop);
        EXPECT_EQ(w->finishes, c.state == State::Idle ? 1 : 0) << EnumToString(c.loop);
        // The points are compared through the handle the test kept, so this also shows that Loop
        // leaves the order alone while Reverse turns the caller's own array.
        EXPECT_EQ(*route, c.routeAfter) << EnumToString(c.loop);
    }
}

TEST_F(MovingThingTest, ReversingTurnsTheSharedRouteOfItsSourceAndTheWalkerRoundGradually) {
    GameObject* source = Scenes::Active().CreateObject("Route");
    auto* pathMaker = source->AddComponent<game::PathMakerController>();
    pathMaker->WayPoints = MakePointArray({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    Walker* w = MakeWalker({0, 0, 0}, EndOfPathInstruction::Reverse);
    w->pathMakerController = pathMaker;
    // At speed 10 a step is 0.2. One step is spent on the first point and ten cover the 2 units,
    // so the reversal happens on step 11.
    w->StartMoving(pathMaker->WayPoints, 10);
    Steps(w, 11);
    EXPECT_EQ(Facing(w), 0) << "walking up +Y, heading 0";
    EXPECT_EQ(pathMaker->WayPoints->front(), Vector3(0, 2, 0)) << "reversed in place";

    w->KeepMoving();  // standing on the reversed route's first point
    w->KeepMoving();  // the first step back down
    EXPECT_NEAR(Facing(w), 36, 1e-3f) << "a fifth of the way round to 180";
    w->KeepMoving();
    // Each moving step closes a fifth of the remaining turn: 36 + 0.2 * (180 - 36) = 64.8.
    EXPECT_NEAR(Facing(w), 64.8f, 1e-3f);
    // Together with the two moving steps above this makes ten steps of 0.2, the full 2 units back,
    // so the route is reversed a second time.
    Steps(w, 8);
    EXPECT_EQ(pathMaker->WayPoints->front(), Vector3(0, 0, 0)) << "and back at the other end";
}

// A crewmate pacing a corridor that runs along X looks ahead both ways, its cone leading,
// rather than walking back with its cone trailing.
TEST_F(MovingThingTest, AWalkerOnARouteAlongXFacesTheWayItWalksBothWays) {
    Walker* w = MakeWalker({0, 0, 0}, EndOfPathInstruction::Reverse);
    w->StartMoving(MakePointArray({{0, 0, 0}, {6, 0, 0}}), 10);
    Steps(w, 30);
    EXPECT_LT(std::abs(Mathf::DeltaAngle(Facing(w), -90)), 1) << "east: " << Facing(w);
    Steps(w, 31);  // the end, the turn on the spot, and most of the way back
    EXPECT_LT(Position(w).x, 1);
    EXPECT_LT(std::abs(Mathf::DeltaAngle(Facing(w), 90)), 1) << "west: " << Facing(w);
}

TEST_F(MovingThingTest, FacingAddsTheParentsTurn) {
    GameObject* stage = Scenes::Active().CreateObject("Stage");
    stage->transform()->set_localEulerAngles({0, 0, 30});
    Walker* w = MakeWalker({0, 0, 0});
    // The walker keeps its world turn of 0 when it is attached, so under a parent turned by 30 its
    // local facing starts at 330.
    w->transform()->SetParent(stage->transform());
    w->StartMoving(MakePointArray({{-1, -1, 0}}), kSpeed);  // world heading 135
    // The shorter way from 330 to 165 is -165 degrees. A fifth of that is -33, so the facing
    // should come to 297.
    w->KeepMoving();
    // Aimed at 135 + 30; the facing is local, read back from the world turn of 30.
    EXPECT_NEAR(Facing(w), Mathf::LerpAngle(330, 165, 0.2f), 1e-3f);
}

TEST_F(MovingThingTest, DegenerateWaypointRoutes) {
    Walker* here = MakeWalker({2, 3, 0});
    here->StartMoving(MakePointArray({{2, 3, 0}}), kSpeed);
    here->KeepMoving();
    EXPECT_EQ(here->finishes, 1) << "a route of its own position ends at the first step";

    Walker* stuck = MakeWalker({2, 3, 0});
    // This is an existing array without points, unlike the null handle used further down. The
    // walker neither moves nor finishes, and its state stays MoveByPath.
    stuck->StartMoving(MakePointArray(), kSpeed);
    Steps(stuck, 50);
    EXPECT_EQ(stuck->CurrentState, State::MoveByPath) << "an empty route never ends";
    EXPECT_EQ(Position(stuck), Vector3(2, 3, 0));

    Walker* none = MakeWalker({2, 3, 0});
    none->StartMoving(PointArray(), kSpeed);
    none->KeepMoving();
    // With a null route the last position is still the walker's own place, so a velocity taken
    // from it comes out as zero.
    EXPECT_EQ(none->lastPos, Vector3(2, 3, 0));
    EXPECT_EQ(none->CurrentVelocity, Vector3::zero()) << "no route, no step at all";
}

TEST_F(MovingThingTest, SmoothedPathsAreWalkedByDistanceUntilTheirLength) {
    GameObject* drawer = Scenes::Active().CreateObject("Drawer");
    drawer->transform()->set_position({0, 5, 0});
    // These points are in the drawer's frame, which lies 5 units up, so the path starts at (0, 5)
    // in the world, where the walker is placed.
    PointArray raw = MakePointArray({{0, 0, 0}, {2, 1, 0}, {4, 0, 0}, {6, 1, 0}});
    game::ComplexPath path =
        game::CurveLineSmoother::GetBezierCurvePoints(raw, drawer->transform());
    for (Vector3& p : *path.Vertex->localPoints()) p.z = -0.1f;  // as the line drawer does
    const float length = path.Vertex->length();

    Walker* w = MakeWalker({0, 5, -0.1f});
    w->StartMoving(path, kSpeed);
    EXPECT_EQ(w->wayPoints, path.Vertex->localPoints());
    Vector3 before = Position(w);
    int steps = 0;
    // The limit of 1000 steps keeps a path that fails to finish from hanging the test.
    while (w->finishes == 0 && steps < 1000) {
        w->KeepMoving();
        ++steps;
        // A step covers 0.1 measured along the curve, and the straight distance between its two
        // ends can be shorter than that but not longer.
        EXPECT_LE(Vector3::Distance(before, Position(w)), 0.1f + 1e-4f) << steps;
        EXPECT_NEAR(Position(w).z, -0.1f, 1e-5f) << "keeps the path's depth";
        before = Position(w);
    }
    // The last step may be a partial one, hence the rounding up: a length of 6.73 would take 68
    // steps. The small subtraction stops float error from adding a step when the length is a whole
    // number of steps.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(length / 0.1f - 1e-3f)));
    EXPECT_NEAR(Position(w).x, 6, 1e-4f);
    // The last raw point (6, 1) plus the drawer's offset of 5 gives (6, 6).
    EXPECT_NEAR(Position(w).y, 6, 1e-4f) << "in the drawer's frame";

    // A waypoint run after it keeps the finished path: it neither moves nor finishes again.
    w->StartMoving(MakePointArray({{0, 0, 0}}), kSpeed);
    Steps(w, 5);
    EXPECT_NEAR(Position(w).x, 6, 1e-4f);
    EXPECT_EQ(w->finishes, 1);
    EXPECT_EQ(w->CurrentState, State::MoveByPath);
}

TEST_F(MovingThingTest, ASmoothedPathWithoutLengthEndsAtItsFirstStep) {
    game::ComplexPath path;
    path.OriginalPoints = MakePointArray({{1, 1, 0}});
    path.AddPointToVertex({1, 1, 0});  // a walker putting its own place in front of it
    // With a single point the distance to walk is 0, so the end is reached before any movement and
    // the first step has to finish the path.
    ASSERT_EQ(path.Vertex->length(), 0);
    Walker* w = MakeWalker({1, 1, 0});
    w->StartMoving(path, kSpeed);
    w->KeepMoving();
    EXPECT_EQ(w->finishes, 1);
    EXPECT_EQ(w->CurrentState, State::Idle);
    w->StartMoving(MakePointArray({{0, 0, 0}}), kSpeed);
    // The finished path is still held, as in the test before, so these steps do not count as a
    // second finish.
    Steps(w, 3);
    EXPECT_EQ(w->finishes, 1) << "and only once";
}

TEST_F(MovingThingTest, AdjustPathOffsetRebuildsTheStoredRoute) {
    GameObject* source = Scenes::Active().CreateObject("Route");
    auto* pathMaker = source->AddComponent<game::PathMakerController>();
    pathMaker->Body = MakeWalker({4, 4, 0})->transform();
    // The walker is taken from the Body itself, so the route is rebuilt from the place of the very
    // object that asks for it.
    Walker* w = pathMaker->Body->gameObject()->GetComponent<Walker>();
    w->AdjustPathOffset();  // nothing set: nothing happens
    w->pathMakerController = pathMaker;
    w->AdjustPathOffset();
    ASSERT_TRUE(pathMaker->WayPoints);
    // The rebuilt route holds a single point, the position of the Body.
    EXPECT_EQ(*pathMaker->WayPoints, std::vector<Vector3>{Vector3(4, 4, 0)});
}

TEST_F(MovingThingTest, AStageSetsTheLoopTypeAndRouteOfAWalker) {
    ASSERT_TRUE(SceneManager::LoadScene("Walkers"));
    // The search is by the base type, since the loaded scene supplies its own mover instead of a
    // Walker made by this fixture.
    auto* walker = FindObjectOfType<MovingThing>();
    auto* route = FindObjectOfType<game::PathMakerController>();
    ASSERT_TRUE(walker && route);
    walker->StartMoving(route->WayPoints, kSpeed);
    Steps(walker, 3);  // onto the first point, then two up to the second: the end
    // The far point is now at the front, so the scene's loop type reversed the route. A walker
    // left on Stop would be Idle after these three steps.
    EXPECT_EQ(route->WayPoints->front(), Vector3(0, 0.2f, -0.1f));
    EXPECT_EQ(walker->CurrentState, State::MoveByPath);
}

}  // namespace
