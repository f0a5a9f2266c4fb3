// The pen's course from the start zone to the goal, how it ends a drawing, and the mouse tool
// that draws a Bezier path.
#include "game/path/path_renderer.h"
#include "platform/core/game_object.h"
#include "tests/game_path/draw_stage.h"

using namespace platform;

namespace {

using PathMakerTest = DrawStageTest;

// Follows one pen through its whole course: moved without a press, held in the start zone,
// drawing, finished at the goal, and pressed again.
TEST_F(PathMakerTest, ThePenDrawsOnlyOutsideTheStartZoneAndStopsAtTheGoal) {
    EXPECT_EQ(pen->transform()->position(), Vector3(0, -6, -0.1f)) << "set up at the start";
    MoveThrough(Steps(start, {0, -3, 0}, 5));  // not pressed: the pen stays
    EXPECT_FALSE(pen->isDrag);
    EXPECT_EQ(pen->transform()->position(), Vector3(0, -6, -0.1f));

    Up({0, -3, 0});
    Down(start);
    EXPECT_TRUE(pen->isDrag);
    EXPECT_FALSE(drawer->isAbleToDraw) << "held in the start zone";
    MoveThrough(Steps(start, {0, -4, 0}, 8));
    EXPECT_TRUE(pen->isDrawStarted);
    EXPECT_TRUE(drawer->isAbleToDraw) << "valid at once on leaving the zone";
    EXPECT_GT(line->lineAlignedPoints.size(), 1u);

    MoveThrough(Steps({0, -4, 0}, goal, 40));
    ASSERT_TRUE(pen->isDrawFinished);
    // Counted once the goal is reached, so that a point added by the moves after it would show.
    const size_t points = line->lineAlignedPoints.size();
    MoveThrough(Steps(goal, {3, 6, 0}, 5));
    EXPECT_EQ(line->lineAlignedPoints.size(), points) << "the finished pen drives nothing";
    Up({3, 6, 0});
    EXPECT_TRUE(owner->DrawnRoute.Vertex);

    Down(goal);
    EXPECT_FALSE(pen->isDrag) << "a press after the goal is ignored";
}

// The drawing must end during the drag, before any finger lifts.
TEST_F(PathMakerTest, DraggingThePenOffTheGroundEndsTheDrawingLikeLettingGo) {
    Down(start);
    MoveThrough(Steps(start, {3, -3, 0}, 10));
    // Steps of 0.4 reach x = 5 at the fifth and 5.4 at the sixth, so the later points have no
    // floor under them.
    MoveThrough(Steps({3, -3, 0}, {7, -3, 0}, 10));  // the floor ends at x = 5
    EXPECT_FALSE(pen->isDrag);
    EXPECT_FALSE(drawer->isAbleToDraw);
    EXPECT_LT(pen->transform()->position().x, 5.0f) << "the pen stays on the last ground point";
    ASSERT_TRUE(owner->DrawnRoute.Vertex) << "the route so far was handed over";
    const auto handed = owner->DrawnRoute.Vertex;
    // The real lift comes after the drawing has already ended and must leave the route as it was.
    Up({7, -3, 0});
    EXPECT_EQ(owner->DrawnRoute.Vertex, handed);
}

TEST_F(PathMakerTest, TheFirstFingerLiftingBesideASecondReleasesThePenButNotTheOtherWayRound) {
    Down(start);
    MoveThrough(Steps(start, {0, -3, 0}, 8));
    // Finger 1 goes down and up while finger 0 still holds the pen.
    Down({3, 3, 0}, 1);
    Up({3, 3, 0}, 1);
    MoveThrough(Steps({0, -3, 0}, {1, -1, 0}, 4));
    EXPECT_TRUE(pen->isDrag) << "a second finger lifting changes nothing";

    // This time finger 1 stays down while finger 0 lifts, so the release cannot depend on all
    // fingers being up.
    Down({3, 3, 0}, 1);
    Up({1, -1, 0}, 0);
    EXPECT_FALSE(pen->isDrag);
    EXPECT_TRUE(owner->DrawnRoute.Vertex);
}

TEST_F(PathMakerTest, TheMouseToolLaysAnchorsByTimeAndGapFromItsStartPoint) {
    GameObject* tool = Scenes::Active().CreateObject("PathTool");
    auto* renderer = tool->AddComponent<game::PathRenderer>();
    // Given before the press, because the path begins at this transform and not under the finger:
    // the press is at (1, -5), the first anchor at (0, -6).
    renderer->startPoint = FindGameObject("StartZone")->transform();
    Down({1, -5, 0});
    EXPECT_EQ(renderer->anchors().front(), Vector3(0, -6, -0.03f));
    MoveThrough(Steps({1, -5, 0}, {1, 1, 0}, 30));
    const size_t laid = renderer->anchors().size();
    EXPECT_GE(laid, 5u);
    // Thirty moves of one frame last half a second, which caps the anchors laid by time; the 3
    // spare ones leave room for the start, the live anchor and rounding.
    EXPECT_LE(laid, size_t(30 / 60.0f / renderer->smoothFactor) + 3);
    EXPECT_LT(Vector3::Distance(renderer->anchors().back(), {1, 1, 0}), 1e-3f) << "live anchor";
    EXPECT_EQ(renderer->bezierPath().NumAnchors(), int(laid));
    Up({1, 1, 0});
    Down({-1, -5, 0});
    // The two are the start point and the live anchor; nothing of the first path remains.
    EXPECT_EQ(renderer->anchors().size(), 2u) << "a new press starts a fresh path";
}

}  // namespace
