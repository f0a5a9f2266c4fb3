// Stored routes: the waypoints built from control objects, authoring new points, and the stored
// array read from a stage file.
#include <gtest/gtest.h>

#include "game/path/path_maker_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/line_renderer.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/game_world_fixture.h"

using game::PathMakerController;
using namespace platform;

namespace {

class StoredRouteTest : public GameWorldTest {
protected:
    StoredRouteTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}

    // Returns null when the object or its component is missing, so callers assert the result
    // before using it. The check here is an EXPECT because ASSERT can't be used in a function that
    // returns a value.
    PathMakerController* Load(const std::string& name) {
        EXPECT_TRUE(SceneManager::LoadScene("Route"));
        GameObject* go = FindGameObject(name);
        return go ? go->GetComponent<PathMakerController>() : nullptr;
    }
};

TEST_F(StoredRouteTest, ThreeControlsGiveASmoothRouteOnTheDrawDepthShownByTheLine) {
    PathMakerController* route = Load("Route");
    ASSERT_TRUE(route);
    route->UpdatePoints();
    ASSERT_TRUE(route->WayPoints);
    const std::vector<Vector3>& points = *route->WayPoints;
    // Three controls alone would give three points; more than ten shows that curve samples were
    // put between them.
    ASSERT_GT(points.size(), 10u);
    EXPECT_EQ(points.front(), Vector3(1, 1, -0.1f));
    EXPECT_EQ(points.back(), Vector3(3, 4, -0.1f));
    for (Vector3 p : points) EXPECT_EQ(p.z, -0.1f);
    // The line must show the same points as the stored route, so both have to be refreshed
    // together by UpdatePoints.
    EXPECT_EQ(route->LineRenderer->positions(), points);
    EXPECT_EQ(route->LineRenderer->sharedMaterial()->GetTextureScale("_MainTex"), Vector2(4, 1))
        << "the texture repeats once per line width";
}

TEST_F(StoredRouteTest, FewControlsGiveStraightOrSinglePointRoutes) {
    PathMakerController* route = Load("Route");
    ASSERT_TRUE(route);
    // The odd depth marks this control: had the destroyed object still been counted, -0.5 would
    // turn up in the route instead of the zeros expected below.
    FindGameObject("Point 2")->transform()->set_position({3, 1, -0.5f});
    Destroy(FindGameObject("Point 2"));
    Frames(1);
    route->UpdatePoints();
    EXPECT_EQ(*route->WayPoints, (std::vector<Vector3>{{1, 1, 0}, {3, 1, 0}}))
        << "two controls: their exact positions, depth untouched";

    // With one control left the result depends on the old route: an existing one is kept at its
    // two points, and a missing one is replaced by a single point at the body, (1, 1, 0).
    route->ListTransforms.resize(1);
    route->UpdatePoints();
    EXPECT_EQ(route->WayPoints->size(), 2u) << "one control keeps the route it has";
    route->WayPoints.reset();
    route->UpdatePoints();
    EXPECT_EQ(*route->WayPoints, std::vector<Vector3>{Vector3(1, 1, 0)}) << "or sits at the body";
    EXPECT_EQ(route->LineRenderer->positionCount(), 1);
}

TEST_F(StoredRouteTest, AddPointNamesControlsAfterTheBodyAndMirrorsWhenTurnedHalfRound) {
    PathMakerController* route = Load("Route");
    ASSERT_TRUE(route);
    // Starting from an empty list shows that AddPoint puts the body in first. One call therefore
    // gives two entries, and the new control's number equals its index in the list.
    route->ListTransforms.clear();
    route->AddPoint({2, 3, 0});
    ASSERT_EQ(route->ListTransforms.size(), 2u);
    EXPECT_EQ(route->ListTransforms[0].get(), route->Body.get());
    EXPECT_EQ(route->ListTransforms[1]->gameObject()->name, "Point 1");
    EXPECT_EQ(route->ListTransforms[1]->parent(), route->transform());
    EXPECT_EQ(*route->WayPoints, (std::vector<Vector3>{{1, 1, 0}, {2, 3, 0}}));

    // Half a turn about z negates both x and y, so (2, 3) ends at (-2, -3). The rotation leaves
    // small float errors, hence the tolerance.
    route->transform()->set_localEulerAngles({0, 0, 180});
    route->AddPoint({2, 3, 0});
    EXPECT_EQ(route->ListTransforms[2]->gameObject()->name, "Point 2");
    Vector3 mirrored = route->ListTransforms[2]->position();
    EXPECT_NEAR(mirrored.x, -2, 1e-5f);
    EXPECT_NEAR(mirrored.y, -3, 1e-5f);
}

TEST_F(StoredRouteTest, StoredWayPointsLoadAsTheyStandAndCopiesOwnTheirArray) {
    PathMakerController* stored = Load("Stored");
    ASSERT_TRUE(stored && stored->WayPoints);
    // The last point keeps its 0.4 depth: loading does not flatten the stored array to the draw
    // depth.
    EXPECT_EQ(*stored->WayPoints,
              (std::vector<Vector3>{{0, 0, -0.1f}, {0, 2, -0.1f}, {2, 2, 0.4f}}));
    auto* copy = Instantiate(stored);
    ASSERT_TRUE(copy->WayPoints);
    // The pointers must differ while the contents match, which the next line checks.
    EXPECT_NE(copy->WayPoints, stored->WayPoints);
    EXPECT_EQ(*copy->WayPoints, *stored->WayPoints);

    // Refresh brings the original's last point from 0.4 to -0.1. The copy still reads 0.4, so
    // writes to one array do not reach the other.
    stored->Refresh();
    EXPECT_EQ(stored->WayPoints->back(), Vector3(2, 2, -0.1f));
    EXPECT_EQ(copy->WayPoints->back().z, 0.4f);
}

}  // namespace
