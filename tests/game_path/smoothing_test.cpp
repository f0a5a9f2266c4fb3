// Smoothing raw points into paths: the sampled curve, the short-line thickening, putting a point
// in front and taking what lies ahead.
#include <gtest/gtest.h>

#include "game/path/complex_path.h"
#include "game/path/curve_line_smoother.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"

using game::ComplexPath;
using game::CurveLineSmoother;
using namespace platform;

namespace {

// Builds a new fixture object for each test, so each starts with its own "Drawer" transform as the
// frame that the path points are local to.
class SmoothingTest : public ::testing::Test {
protected:
    // Drops the scenes, so that neither "Drawer" nor "Walker" is left behind for the next test.
    void TearDown() override { Scenes::ResetAll(); }
    Transform* frame = Scenes::Active().CreateObject("Drawer")->transform();
};

// The counts follow from how many whole 0.15 steps fit in the gap. 1.0 / 0.15 = 6.67 gives six
// segments, so five samples go between the two ends, 7 points in all. 0.29 / 0.15 = 1.93 gives one
// segment and adds nothing.
TEST_F(SmoothingTest, SmoothLineAddsEvenCurveSamplesBetweenFarNeighbours) {
    struct Case {
        const char* what;
        std::vector<Vector3> in;
        size_t count;
    } cases[] = {
        {"empty", {}, 0},
        {"one point", {{1, 2, 3}}, 1},
        {"0.29 apart: fewer than two segments", {{0, 0, 0}, {0.29f, 0, 0}}, 2},
        {"0.4 apart: two segments", {{0, 0, 0}, {0.4f, 0, 0}}, 3},
        {"1.0 apart: six segments", {{0, 0, 0}, {0, 1, 0}}, 7},
    };
    for (const Case& c : cases) {
        std::vector<Vector3> out = CurveLineSmoother::SmoothLine(c.in, 0.15f);
        ASSERT_EQ(out.size(), c.count) << c.what;
        // front() and back() are undefined on an empty vector, so the empty case ends after its
        // size check.
        if (c.in.empty()) continue;
        EXPECT_EQ(out.front(), c.in.front()) << c.what;
        EXPECT_EQ(out.back(), c.in.back()) << c.what;
    }
    // Two keys: the curve is the straight line, so samples sit at their curve times.
    std::vector<Vector3> mid = CurveLineSmoother::SmoothLine({{0, 0, 0}, {0.4f, 0, 0}}, 0.15f);
    // Two segments put the single sample at time 1/2, which is x = 0.2 on a gap of 0.4.
    EXPECT_NEAR(mid[1].x, 0.2f, 1e-6f);
    std::vector<Vector3> six = CurveLineSmoother::SmoothLine({{0, 0, 0}, {0, 1, 0}}, 0.15f);
    for (int j = 1; j < 6; ++j) EXPECT_NEAR(six[static_cast<size_t>(j)].y, j / 6.0f, 1e-5f) << j;
}

// Both gaps are 1 long and get six segments each, so the input points land at indices 0, 6 and 12
// with five samples between neighbours.
TEST_F(SmoothingTest, SmoothLineKeepsEveryInputPointInOrderAndBendsBetweenThem) {
    std::vector<Vector3> in = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    std::vector<Vector3> out = CurveLineSmoother::SmoothLine(in, 0.15f);
    ASSERT_EQ(out.size(), 1 + 5 + 1 + 5 + 1u);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[6], in[1]);
    EXPECT_EQ(out[12], in[2]);
    // Index 3 is the middle sample of the first gap. Straight interpolation from (0,0) to (1,0)
    // would leave its y at exactly 0, so a negative y proves that the third point bends the curve.
    EXPECT_LT(out[3].y, -1e-3f) << "the curve swings out before the corner";
}

TEST_F(SmoothingTest, BezierCurvePointsKeepTheCallersArray) {
    PointArray points = MakePointArray({{0, 0, -0.1f}, {2, 0, -0.1f}, {2, 2, -0.1f}});
    ComplexPath path = CurveLineSmoother::GetBezierCurvePoints(points, frame);
    ASSERT_TRUE(path.Bezier && path.Vertex);
    // Compares the pointers, not the contents: the path must hold the very array it was given.
    EXPECT_EQ(path.OriginalPoints, points);
    EXPECT_EQ(path.VertexTransform.get(), frame);
    EXPECT_FALSE(path.tempArray);
    // The raw points lie at z = -0.1, but the walked path lies at z = 0 in the frame's space.
    EXPECT_EQ(path.Vertex->localPoints()->front(), Vector3(0, 0, 0));
    EXPECT_EQ(path.Vertex->localPoints()->back(), Vector3(2, 2, 0));
    points->push_back({5, 5, 0});
    EXPECT_EQ(path.OriginalPoints->size(), 4u) << "later changes show through";

    // Copying a ComplexPath copies its pointers, so code that edits the Vertex points of a copy
    // also changes the source.
    ComplexPath copy = path;
    copy.Vertex->localPoints()->front().z = -0.1f;
    EXPECT_EQ(path.Vertex->localPoints()->front().z, -0.1f) << "copies share their paths";
}

TEST_F(SmoothingTest, AddPointToVertexPutsThePointFirstAndRebuilds) {
    Vector3 a{1, 0, 0}, b{3, 0, 0}, p{0, 2, 0};
    ComplexPath path;
    path.OriginalPoints = MakePointArray({a, b});
    path.VertexTransform = frame;
    path.AddPointToVertex(p);
    EXPECT_EQ(*path.OriginalPoints, (std::vector<Vector3>{p, a, b}));
    // The rebuilt raw array is also published as tempArray, as the same object, whereas
    // GetBezierCurvePoints leaves tempArray empty.
    EXPECT_EQ(path.tempArray, path.OriginalPoints);
    ASSERT_TRUE(path.Bezier && path.Vertex);
    EXPECT_EQ(path.Bezier->NumAnchors(), 3);
    EXPECT_EQ(path.Vertex->localPoints()->front(), p);
    EXPECT_EQ(path.Vertex->localPoints()->back(), b);

    ComplexPath single;  // a route of one point still gets a path to walk
    single.OriginalPoints = MakePointArray({a});
    single.AddPointToVertex(p);
    // The straight distance from (0,2) to (1,0) is the square root of 5, about 2.236, so 2.2 is
    // just under the shortest length a path joining them can have.
    EXPECT_GT(single.Vertex->length(), 2.2f);
}

// The position is matched to the route, and the raw points strictly further along are kept. For
// (2.5, 1) the match is x = 2.5, so the rest starts at x = 4, index 2. Three or more points left
// are smoothed; index 3 leaves two, which stay raw with no Bezier or Vertex.
TEST_F(SmoothingTest, RemainingPathStartsAtTheFirstRawPointAhead) {
    PointArray raw = MakePointArray({{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {6, 0, 0}, {8, 0, 0}});
    ComplexPath path = CurveLineSmoother::GetBezierCurvePoints(raw, frame);
    Transform* other = Scenes::Active().CreateObject("Walker")->transform();
    struct Case {
        Vector3 at;
        size_t first;  // index of the remainder's first raw point
        bool smoothed;
    } cases[] = {
        {{-1, 0, 0}, 1, true},  // before the start: point 0 is not strictly beyond
        {{0, 0, 0}, 1, true},   {{2.5f, 1, 0}, 2, true}, {{4, 0, 0}, 3, false},
        {{7, -1, 0}, 4, false}, {{9, 0, 0}, 5, false},  // past the end: nothing ahead
    };
    for (const Case& c : cases) {
        ComplexPath rest = path.GetRemainingPath(other, c.at);
        // With first = 5 both iterators are end(), so the expected array is empty; the rest must
        // still hold an array then, not a null one.
        std::vector<Vector3> expected(raw->begin() + static_cast<long>(c.first), raw->end());
        ASSERT_TRUE(rest.OriginalPoints) << c.at.x;
        EXPECT_EQ(*rest.OriginalPoints, expected) << c.at.x;
        EXPECT_EQ(bool(rest.Bezier), c.smoothed) << c.at.x;
        EXPECT_EQ(bool(rest.Vertex), c.smoothed) << c.at.x;
        // The rest belongs to the transform passed in, not to the frame of the route it was cut
        // from.
        EXPECT_EQ(rest.VertexTransform.get(), other);
        EXPECT_FALSE(rest.tempArray);
    }
    EXPECT_EQ(path.OriginalPoints, raw) << "the route itself is left alone";
}

}  // namespace
