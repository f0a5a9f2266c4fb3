// A finger drawing a line from the start zone: what is committed, shown and handed over.
#include <algorithm>
#include <cmath>

#include "game/flow/global_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "tests/game_path/draw_stage.h"

using namespace platform;

namespace {

using LineDrawingTest = DrawStageTest;

// Two straight legs of 30 one-frame moves bend at (3, 0), and the route is read after the finger
// has lifted.
TEST_F(LineDrawingTest, ADragToTheGoalHandsOverASmoothEvenlySampledRouteOnTheDrawDepth) {
    Down(start);
    MoveThrough(Steps(start, {3, 0, 0}, 30));
    // Steps leaves out its first point, so the bend is visited once and the finger does not rest
    // there.
    MoveThrough(Steps({3, 0, 0}, goal, 30));
    EXPECT_TRUE(pen->isDrawFinished);
    // The tolerance leaves room for a pen at the draw depth, 0.1 off the goal's ground point.
    EXPECT_LT(Vector3::Distance(pen->transform()->position(), {0, 6, 0}), 0.2f)
        << "the pen snaps onto the goal";
    Up(goal);

    const game::ComplexPath& route = owner->DrawnRoute;
    ASSERT_TRUE(route.Vertex);
    const std::vector<Vector3>& samples = *route.Vertex->localPoints();
    // Stops the test on a short route, since the checks below index the first samples and call
    // back().
    ASSERT_GT(samples.size(), 20u);
    EXPECT_LT(Vector3::Distance(samples.front(), {0, -6, -0.1f}), 1e-4f);
    EXPECT_GT(samples.back().y, 6 - 1 - 0.4f - 0.5f) << "drawn until the pen touched the goal";
    float first = Vector3::Distance(samples[0], samples[1]);
    // The first gap is the yardstick; each later one, the last included, may differ from it by
    // 0.01.
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        EXPECT_NEAR(Vector3::Distance(samples[i], samples[i + 1]), first, 0.01f) << i;
        EXPECT_FLOAT_EQ(samples[i].z, -0.1f);
    }
    // The two sixes cancel, leaving two legs of sqrt(45), about 6.71 each: 13.4 in all, so lengths
    // from about 11.4 to 15.4 pass.
    EXPECT_NEAR(route.Vertex->length(), 6 + 2 * std::hypot(3.f, 6.f) - 6, 2.0f)
        << "the curve runs out to the bend and back";
    const std::vector<Vector3>& shown = line->lineRenderer->positions();
    // std::equal reads as many shown points as there are samples, so a shorter shown line has to
    // stop the test first.
    ASSERT_GE(shown.size(), samples.size());
    EXPECT_TRUE(std::equal(samples.begin(), samples.end(), shown.begin()))
        << "the line shows the route itself, then at most the live tail";

    // Raw points: at least one smoothing interval and one gap apart.
    const std::vector<Vector3>& raw = *route.OriginalPoints;
    // Starts at 2, so the gap between the first two raw points is not held to minimumGap.
    for (size_t i = 2; i < raw.size(); ++i)
        EXPECT_GE(Vector3::Distance(raw[i - 1], raw[i]), drawer->minimumGap) << i;
    const float seconds = 60 / 60.0f;
    EXPECT_LE(raw.size(), size_t(seconds / drawer->smoothFactor) + 2)
        << "a fast finger commits at most one point per smoothing interval";
}

TEST_F(LineDrawingTest, AFingerThatStaysWithinTheGapDrawsOnlyALiveTail) {
    Down(start);
    MoveThrough(Steps(start, {0, -3, 0}, 6), 2);  // out of the start zone: points commit
    // While isNewPoint is set, the list ends in the live tail, which does not count as committed.
    const size_t committed = line->lineAlignedPoints.size() - (drawer->isNewPoint ? 1 : 0);
    const Vector3 rest = drawer->lastSavedPoint;
    // Each spot is measured from the last committed point, not from the spot before, and the
    // farthest lies about 0.054 away.
    MoveThrough({rest + Vector3(0.04f, 0, 0), rest + Vector3(0, 0.05f, 0),
                 rest + Vector3(-0.05f, 0.02f, 0)},
                8);
    EXPECT_EQ(line->lineAlignedPoints.size(), committed + 1) << "one tail, nothing committed";
    EXPECT_LT(Vector3::Distance(line->lineAlignedPoints.back(), rest + Vector3(-0.05f, 0.02f, 0)),
              1e-3f)
        << "the tail follows the finger";
    EXPECT_EQ(drawer->lastSavedPoint, rest);
}

TEST_F(LineDrawingTest, ADragInsideTheStartZoneDrawsNothingAndHandsOverNoRoute) {
    Down(start);
    MoveThrough(Steps(start, start + Vector3(0.6f, 0.3f, 0), 10), 2);
    EXPECT_EQ(line->lineAlignedPoints, (std::vector<Vector3>{{0, -6, -0.1f}}));
    EXPECT_LT(Vector3::Distance(pen->transform()->position(), start + Vector3(0.6f, 0.3f, -0.1f)),
              1e-3f)
        << "the pen still follows the finger";
    Up(start);
    EXPECT_FALSE(owner->DrawnRoute.Vertex);
}

TEST_F(LineDrawingTest, TheLinesTextureRepeatsOncePerWidthAndScrollsEveryFrame) {
    Material* material = line->lineRenderer->material();
    EXPECT_NEAR(material->GetTextureScale("_MainTex").x, 1 / 0.35f, 1e-4f);
    // Frames have already run in SetUp, so the scroll is measured as a difference: four frames at
    // -0.15 give -0.6, with no finger down.
    Vector2 before = material->GetTextureOffset("_MainTex");
    Frames(4);
    Vector2 after = material->GetTextureOffset("_MainTex");
    EXPECT_NEAR(after.x - before.x, -4 * 0.15f, 1e-4f);
    EXPECT_EQ(after.y, before.y);
}

TEST_F(LineDrawingTest, ANewLineAfterClearingStartsFromTheStartAndKeepsThePreviousRoute) {
    Down(start);
    MoveThrough(Steps(start, {2, -1, 0}, 20));
    Up({2, -1, 0});
    ASSERT_TRUE(owner->DrawnRoute.Vertex);
    // Kept for the identity check at the end: a new curve of the same shape would not pass it.
    const auto previous = owner->DrawnRoute.Vertex;
    // Clearing comes first; SetUp then gives the drawer its start point again, already on the draw
    // depth.
    drawer->ClearAll();
    drawer->SetUp({0, -6, -0.1f});
    Frames(2);
    Down(start);
    MoveThrough(Steps(start, {0, -4.4f, 0}, 3), 2);  // out of the zone, too short for a curve
    Up({0, -4.4f, 0});
    EXPECT_EQ(line->lineAlignedPoints.front(), Vector3(0, -6, -0.1f));
    EXPECT_EQ(owner->DrawnRoute.Vertex, previous)
        << "a line released before three points hands over the last curve there was";
}

TEST_F(LineDrawingTest, AStageThatIsNotIdleLetsThePenFollowButDrawsAndHandsOverNothing) {
    const std::string startScene = game::GlobalController::StartSceneName;
    // The name is changed just while the component is added. It is static and so shared with other
    // tests, which is why it is put back at once.
    game::GlobalController::StartSceneName = "Splash";
    auto* stage = Scenes::Active().CreateObject("Stage")->AddComponent<game::StageController3D>();
    game::GlobalController::StartSceneName = startScene;
    Frames(40);      // past the stage's own start
    errors.clear();  // it has no level controller to load from
    stage->CurrentState = game::State::Over;
    Down(start);
    pen->Press();  // on a stage, the in-game touch surface hands the pen its press
    MoveThrough(Steps(start, {1, -2, 0}, 20));
    // The drawer's own flag stays on, so it is the stage's state that holds the line back.
    EXPECT_TRUE(drawer->isAbleToDraw);
    EXPECT_LT(Vector3::Distance(pen->transform()->position(), {1, -2, -0.1f}), 1e-3f);
    EXPECT_EQ(line->lineAlignedPoints.size(), 1u) << "only the start";
    Up({1, -2, 0});
    EXPECT_FALSE(owner->DrawnRoute.Vertex);
}

// The route's owner may go before the finger lifts (its own object, apart from the drawer's):
// the drawer then hands the finished route to no one.
TEST_F(LineDrawingTest, ARouteFinishedAfterItsOwnerWentIsHandedToNoOne) {
    Destroy(owner->gameObject());
    // Lets the destruction take effect before the press; the fixture's owner pointer must not be
    // used from here on.
    Frames(1);
    Down(start);
    MoveThrough(Steps(start, goal, 40));
    Up(goal);
    EXPECT_TRUE(pen->isDrawFinished);
    EXPECT_FALSE(FindObjectOfType<game::RouteDrawing>());
}

}  // namespace
