// Sampling a Bezier path into an even vertex path, and the queries movers make of it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/bezier/bezier_path.h"
#include "platform/bezier/vertex_path.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"

using namespace platform;

namespace {

constexpr float kAngleError = 4, kMinSpacing = 0.1f;

// A wavy route with tight and gentle bends, off the ground plane, as drawn points are.
const std::vector<Vector3> kWavy = {{0, 0, -0.1f}, {2, 1, -0.1f}, {3, 3, 0.5f},
                                    {1, 4, -0.1f}, {4, 6, -0.1f}, {8, 6, -0.1f}};

float Spacing(const std::vector<Vector3>& points, size_t i) {
    return Vector3::Distance(points[i], points[i + 1]);
}

float TurnDegrees(const std::vector<Vector3>& points, size_t i) {
    return Vector3::Angle(points[i] - points[i - 1], points[i + 1] - points[i]);
}

class VertexPathTest : public ::testing::Test {
protected:
    void TearDown() override { Scenes::ResetAll(); }
};

TEST_F(VertexPathTest, EvenSamplesFromFirstToLastAnchorOnTheGroundPlane) {
    VertexPath path(BezierPath(kWavy), nullptr, kAngleError, kMinSpacing);
    const std::vector<Vector3>& points = *path.localPoints();
    ASSERT_GT(points.size(), 20u);
    EXPECT_EQ(points.front(), Vector3(0, 0, 0));
    EXPECT_EQ(points.back(), Vector3(8, 6, 0));
    float sum = 0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        EXPECT_EQ(points[i].z, 0) << i;
        // Spacing along the curve is even; chords of a bend are a little shorter.
        EXPECT_NEAR(Spacing(points, i), Spacing(points, 0), 0.01f * Spacing(points, 0)) << i;
        EXPECT_GE(Spacing(points, i), kMinSpacing * 0.99f) << i;
        sum += Spacing(points, i);
    }
    EXPECT_NEAR(path.length(), sum, 0.01f * sum);
    // The anchors lie on the curve: each is within half a spacing of some sample.
    for (Vector3 anchor : kWavy) {
        float nearest = INFINITY;
        for (Vector3 p : points)
            nearest = std::min(nearest, Vector3::Distance(p, {anchor.x, anchor.y, 0}));
        EXPECT_LT(nearest, Spacing(points, 0) / 2 + 1e-3f);
    }
}

TEST_F(VertexPathTest, SpacingFollowsTheSharpestBendWithinTheMinimumDistance) {
    // Gentle: a wide arc is sampled no finer than its turn allows, each turn within the error.
    std::vector<Vector3> arc;
    for (int i = 0; i <= 8; ++i) {
        float a = static_cast<float>(i) / 8 * std::numbers::pi_v<float> / 2;
        arc.push_back({20 * std::cos(a), 20 * std::sin(a), 0});
    }
    VertexPath wide(BezierPath(arc), nullptr, kAngleError, kMinSpacing);
    const auto& widePoints = *wide.localPoints();
    EXPECT_GT(Spacing(widePoints, 0), 0.5f) << "no finer than the bend needs";
    for (size_t i = 1; i + 1 < widePoints.size(); ++i)
        EXPECT_LE(TurnDegrees(widePoints, i), kAngleError * 1.05f) << i;

    // Straight: just the two ends.
    VertexPath straight(BezierPath(std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}}), nullptr,
                        kAngleError, kMinSpacing);
    EXPECT_EQ(*straight.localPoints(), (std::vector<Vector3>{{0, 0, 0}, {5, 0, 0}}));
    EXPECT_FLOAT_EQ(straight.length(), 5);

    // Tight: a hairpin wants more samples than the floor allows; spacing stops at the floor.
    std::vector<Vector3> hairpin = {{0, 0, 0}, {1, 0.2f, 0}, {0, 0.4f, 0}};
    VertexPath tight(BezierPath(hairpin), nullptr, kAngleError, kMinSpacing);
    const auto& tightPoints = *tight.localPoints();
    for (size_t i = 0; i + 1 < tightPoints.size(); ++i)
        EXPECT_GE(Spacing(tightPoints, i), kMinSpacing * 0.9f) << i;
}

// A route from a damaged template can lie far out: its flattening steps are counted without
// overflow, so the curve keeps its shape and length at any scale.
TEST_F(VertexPathTest, AFarFlungRouteKeepsItsShape) {
    constexpr float kScale = 1e7f;
    std::vector<Vector3> far;
    for (Vector3 p : kWavy) far.push_back(p * kScale);
    VertexPath near(BezierPath(kWavy), nullptr, kAngleError, kMinSpacing);
    VertexPath distant(BezierPath(far), nullptr, kAngleError, kMinSpacing);
    EXPECT_NEAR(distant.length() / kScale, near.length(), 1e-3f * near.length());
}

TEST_F(VertexPathTest, OneAnchorOrNoneGiveAPathWithoutLength) {
    VertexPath one(BezierPath(std::vector<Vector3>{{1, 2, 3}}), nullptr, kAngleError, kMinSpacing);
    EXPECT_EQ(*one.localPoints(), std::vector<Vector3>{Vector3(1, 2, 0)});
    EXPECT_EQ(one.length(), 0);
    EXPECT_EQ(one.GetPointAtDistance(5, EndOfPathInstruction::Loop), Vector3(1, 2, 0));
    EXPECT_EQ(one.GetClosestTimeOnPath({9, 9, 0}), 0);
    VertexPath none(BezierPath(std::vector<Vector3>{}), nullptr, kAngleError, kMinSpacing);
    EXPECT_EQ(none.NumPoints(), 0);
    EXPECT_EQ(none.GetPointAtDistance(1, EndOfPathInstruction::Stop), Vector3::zero());
}

TEST_F(VertexPathTest, PointAtDistanceByEndOfPathInstruction) {
    VertexPath path(BezierPath(std::vector<Vector3>{{0, 0, 0}, {10, 0, 0}}), nullptr, kAngleError,
                    kMinSpacing);
    struct Case {
        EndOfPathInstruction end;
        float distance, x;
    } cases[] = {
        {EndOfPathInstruction::Stop, 4, 4},      {EndOfPathInstruction::Stop, 12, 10},
        {EndOfPathInstruction::Stop, -1, 0},     {EndOfPathInstruction::Loop, 12, 2},
        {EndOfPathInstruction::Loop, 10, 0},     {EndOfPathInstruction::Loop, -1, 9},
        {EndOfPathInstruction::Reverse, 12, 8},  {EndOfPathInstruction::Reverse, 23, 3},
        {EndOfPathInstruction::Reverse, 10, 10},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(path.GetPointAtDistance(c.distance, c.end).x, c.x, 1e-4f)
            << EnumToString(c.end) << " at " << c.distance;
}

TEST_F(VertexPathTest, WorldQueriesGoThroughTheTransformAndSeeEditsOfTheSamples) {
    Transform* frame = Scenes::Active().CreateObject("Frame")->transform();
    frame->set_position({100, 0, 0});
    frame->set_localEulerAngles({0, 0, 90});  // local +X points along world +Y
    VertexPath path(BezierPath(std::vector<Vector3>{{0, 0, 0}, {0, 10, 0}, {10, 10, 0}}), frame,
                    kAngleError, kMinSpacing);
    EXPECT_EQ(path.localPoints()->front(), Vector3(0, 0, 0));
    Vector3 end = path.GetPointAtDistance(path.length(), EndOfPathInstruction::Stop);
    EXPECT_NEAR(end.x, 90, 1e-3f);
    EXPECT_NEAR(end.y, 10, 1e-3f);
    EXPECT_NEAR(path.GetClosestTimeOnPath(end + Vector3(0, 3, 0)), 1, 1e-4f);
    EXPECT_NEAR(path.GetClosestTimeOnPath({100, 0, 0}), 0, 1e-4f);

    for (Vector3& p : *path.localPoints()) p.z = -0.1f;  // a holder puts them on the draw depth
    EXPECT_NEAR(path.GetPointAtDistance(1, EndOfPathInstruction::Stop).z, -0.1f, 1e-5f);
}

TEST_F(VertexPathTest, ClosestTimeGrowsAlongThePath) {
    VertexPath path(BezierPath(kWavy), nullptr, kAngleError, kMinSpacing);
    float last = -1;
    for (int i = 0; i <= 20; ++i) {
        Vector3 on = path.GetPointAtDistance(path.length() * static_cast<float>(i) / 20,
                                             EndOfPathInstruction::Stop);
        float t = path.GetClosestTimeOnPath(on);
        EXPECT_GT(t, last) << i;
        EXPECT_NEAR(t, static_cast<float>(i) / 20, 1e-3f) << i;
        last = t;
    }
}

}  // namespace
