// The vision cone: what it reports (strict border, safe range, walls in the way, which tags),
// how often, and the fan it draws cut off by walls.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/characters/field_of_view.h"
#include "game/flow/constants.h"
#include "platform/core/scene.h"
#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_renderer.h"
#include "tests/support/game_world_fixture.h"

using namespace platform;
using game::Constants;
using game::FieldOfView;

namespace {

// The fan is drawn out to this radius while detection stops a safe range short of it, so a target
// at 5.8 lies inside the drawn cone and still goes unreported.
constexpr float kRadius = 6;
constexpr float kSafeRange = 1;  // so detection reaches 5

// The tests build a cone with MakeCone, place targets and walls, run frames and then read reports
// or the cone's mesh. The cone's callback writes into this fixture, so reports fills only while
// frames run.
class FieldOfViewTest : public GameWorldTest {
protected:
    // A cone at the origin facing `heading`, set out as the character templates do: the
    // character turned about Z, its body laid upright, the cone under the body.
    FieldOfView* MakeCone(float heading = 0) {
        GameObject* character = Scenes::Active().CreateObject("Watcher");
        character->transform()->set_localEulerAngles({0, 0, heading});
        GameObject* body = Scenes::Active().CreateObject("body");
        body->transform()->SetParent(character->transform(), false);
        // The -90 about X swings the cone's forward axis from +Z to +Y and its up axis to -Z. The
        // cone therefore looks along the ground at heading 0 and its fan lifts toward the camera.
        body->transform()->set_localEulerAngles({-90, 0, 0});
        GameObject* cone = Scenes::Active().CreateObject("FieldOfView");
        // The cone keeps a zero local turn under the body, so it takes over both the body's tilt
        // and the character's heading.
        cone->transform()->SetParent(body->transform(), false);
        auto* fov = cone->AddComponent<FieldOfView>();
        fov->viewRadius = kRadius;
        fov->safeRange = kSafeRange;
        fov->viewAngle = 90;
        // Half a ray per degree over 90 degrees gives 45 steps of 2 degrees, and so 46 rays. The
        // mesh tests count on this number.
        fov->meshResolution = 0.5f;
        fov->edgeResolveIterations = 6;
        fov->edgeDstThreshold = 0.5f;
        // The two masks must match the layers that MakeTarget and MakeWall assign, or targets
        // would go unseen and walls would hide nothing.
        fov->targetMask = LayerMask::GetMask("Ground");
        fov->obstacleMask = LayerMask::GetMask(Constants::Layer::Obstacle);
        fov->viewMeshFilter = cone->AddComponent<MeshFilter>();
        cone->AddComponent<MeshRenderer>();
        // A target that stays in view is added again by each check, so the length of reports also
        // counts the checks that saw it.
        fov->OnCharacterDetect = [this](Transform& t) { reports.push_back(t.gameObject()->name); };
        return fov;
    }
    // A character's small hit box on the ground.
    GameObject* MakeTarget(const std::string& name, const std::string& tag, Vector2 at) {
        GameObject* t = Scenes::Active().CreateObject(name);
        t->tag = tag;
        t->layer = LayerMask::NameToLayer("Ground");
        t->transform()->set_position({at.x, at.y, 0});
        // The small radius keeps the hit box from blurring the range limit: a target at 5.1 begins
        // at 5.05, still outside the reach of 5.
        t->AddComponent<SphereCollider>()->radius = 0.05f;
        return t;
    }
    GameObject* MakeWall(Vector2 centre, Vector2 size) {
        GameObject* w = Scenes::Active().CreateObject("Wall");
        w->layer = LayerMask::NameToLayer(Constants::Layer::Obstacle);
        // Centred at -0.5 and 2 deep, the wall spans z from -1.5 to 0.5. It crosses both the
        // ground plane and the height of the lifted fan.
        w->transform()->set_position({centre.x, centre.y, -0.5f});
        w->transform()->set_localScale({size.x, size.y, 2});
        w->AddComponent<BoxCollider>();
        return w;
    }
    // Runs until the first check (0.2 s after the cone's first frame) has been made.
    void FirstCheck() { Frames(14); }

    // Names in the order they were reported. Nothing clears the list, so a test that runs several
    // checks sees their sum.
    std::vector<std::string> reports;
};

TEST_F(FieldOfViewTest, ConeLooksAlongTheCharactersFacing) {
    for (float heading : {0.0f, 90.0f, 200.0f}) {
        FieldOfView* fov = MakeCone(heading);
        Vector3 f = fov->transform()->forward();
        Vector3 expected = FieldOfView::DirFromAngle(heading);
        EXPECT_NEAR(f.x, expected.x, 1e-5f) << heading;
        EXPECT_NEAR(f.y, expected.y, 1e-5f) << heading;
        EXPECT_NEAR(f.z, 0, 1e-5f) << heading;
        // The difference is taken as an angle, so a heading of 200 passes whether it is read back
        // as 200 or as -160.
        EXPECT_NEAR(Mathf::DeltaAngle(fov->Heading(), heading), 0, 1e-3f);
        Vector3 up = fov->transform()->up();
        EXPECT_NEAR(up.z, -1, 1e-5f) << "the fan's lift goes toward the camera";
    }
}

// Heading 0 looks along +Y; heading 45 lies along (-1, 1), the border of a 90 degree cone.
TEST_F(FieldOfViewTest, StrictBorderAndSafeRange) {
    // The border cases at (3, 3) are 4.24 away, well within reach, so nothing but the strict angle
    // test rules them out. Moving x to 2.9 brings the angle down to about 44 degrees and the
    // target is seen.
    struct Case {
        const char* name;
        Vector2 at;
        bool seen;
    } cases[] = {
        {"OnLeftBorder", {-3, 3}, false},      {"OnRightBorder", {3, 3}, false},
        {"InsideLeft", {-2.9f, 3}, true},      {"InsideRight", {2.9f, 3}, true},
        {"AheadNear", {0, 1}, true},           {"AheadInside", {0, 4.9f}, true},
        {"AheadPastSafe", {0, 5.1f}, false},   {"Behind", {0, -2}, false},
        {"InDrawnConeOnly", {0, 5.8f}, false},
    };
    MakeCone();
    for (const Case& c : cases) MakeTarget(c.name, Constants::Tag::Imposter, c.at);
    FirstCheck();
    // Exactly one check has run, so a seen target must appear once. A count of 2 would mean it was
    // reported twice in the same check.
    for (const Case& c : cases)
        EXPECT_EQ(std::count(reports.begin(), reports.end(), c.name), c.seen ? 1 : 0) << c.name;
}

TEST_F(FieldOfViewTest, WallsHideTargetsAndCutTheFan) {
    FieldOfView* fov = MakeCone();
    MakeTarget("BehindWall", Constants::Tag::Imposter, {0, 4});
    // It is 4.72 away at about 32 degrees. The line to it passes y = 2.3 at x = -1.44, clear of
    // the wall's left end at -0.5.
    MakeTarget("BesideWall", Constants::Tag::CrewMate, {-2.5f, 4});
    MakeWall({0.5f, 2.5f}, {2, 0.4f});  // covers x from -0.5 to 1.5, y from 2.3 to 2.7
    FirstCheck();
    EXPECT_EQ(reports, std::vector<std::string>{"BesideWall"});
    // The one target in view is a crewmate, and visibleTargets lists imposters, so the list stays
    // empty although a report was made.
    EXPECT_TRUE(fov->visibleTargets.empty());

    const Mesh* mesh = fov->ViewMesh();
    ASSERT_TRUE(mesh);
    const auto& v = mesh->vertices();
    const int rays = 46;  // 90 degrees at half a ray per degree, both ends
    EXPECT_GT(static_cast<int>(v.size()), rays + 1) << "edge points added at both wall ends";
    // The mesh is a fan round vertex 0: with v vertices there are v - 1 on the rim and v - 2
    // triangles between them. The plain 46 rays would give 47 vertices and 135 indices.
    EXPECT_EQ(mesh->GetTriangles(0).size(), (v.size() - 2) * 3);
    EXPECT_EQ(v[0], Vector3::zero());
    float nearest = kRadius, farthest = 0;
    // The loop skips the apex, which sits at the cone's own place without the lift and would make
    // the nearest distance 0.
    for (size_t k = 1; k < v.size(); ++k) {
        Vector3 world = fov->transform()->TransformPoint(v[k]);
        EXPECT_NEAR(world.z, -0.1f, 1e-4f) << "lifted off the floor toward the camera";
        float d = Vector2(world.x, world.y).magnitude();
        nearest = std::min(nearest, d);
        farthest = std::max(farthest, d);
        // The band stays 0.1 inside the wall's ends. Rays that pass beside the wall run on to the
        // full radius and end well outside the band, so a rim point found here must lie on the
        // near face.
        if (world.x > -0.4f && world.x < 1.4f) {
            EXPECT_NEAR(world.y, 2.3f, 1e-3f) << "a ray toward the wall stops at its face";
        }
    }
    // Rays are 2 degrees apart starting from 45, so the closest ones run 1 degree off centre. They
    // measure 2.3 / cos(1) = 2.30035, which the tolerance allows.
    EXPECT_NEAR(nearest, 2.3f, 1e-3f);
    EXPECT_NEAR(farthest, kRadius, 1e-3f) << "the drawn fan reaches the full radius";
    // The edge search closes in on the wall's corner at x = -0.5 from both sides.
    int nearCorner = 0;
    for (const Vector3& p : v) {
        Vector3 world = fov->transform()->TransformPoint(p);
        // This accepts points on the line from the apex through the corner (-0.5, 2.3), at the
        // wall or at full radius. Plain rays do not qualify: the one at 11 degrees is 0.053 off
        // the line and the one at 13 degrees 0.079. The test on y leaves out the apex, which is on
        // the line too.
        if (std::fabs(world.y / 2.3f * -0.5f - world.x) < 0.05f && world.y > 2) ++nearCorner;
    }
    EXPECT_GE(nearCorner, 1);
}

// The mesh is rebuilt (and uploaded) only when the fan's outline about the cone changes: a
// walk or a turn in the open keeps it, a wall coming into reach cuts it.
TEST_F(FieldOfViewTest, TheFanMeshIsRebuiltOnlyWhenWhatItHitsChanges) {
    FieldOfView* fov = MakeCone();
    Frames(2);
    const Mesh* mesh = fov->ViewMesh();
    const uint64_t built = mesh->version();
    Transform* watcher = fov->transform()->parent()->parent();
    for (int i = 0; i < 5; ++i) {
        watcher->Translate({0.3f, 0.1f, 0});
        watcher->Rotate({0, 0, 7});
        Frames(1);
    }
    EXPECT_EQ(mesh->version(), built) << "the same fan, carried along";
    MakeWall({1.5f, 3.6f}, {4, 0.4f});
    Frames(1);
    EXPECT_NE(mesh->version(), built);
    float nearest = kRadius;
    for (size_t k = 1; k < mesh->vertices().size(); ++k)
        nearest = std::min(nearest, mesh->vertices()[k].magnitude());
    EXPECT_LT(nearest, kRadius - 1) << "cut by the wall";
}

TEST_F(FieldOfViewTest, ReportsCharactersOnlyAndListsImposters) {
    FieldOfView* fov = MakeCone();
    GameObject* imposter = MakeTarget("Imposter", Constants::Tag::Imposter, {0, 2});
    MakeTarget("Corpse", Constants::Tag::CrewMate, {1, 3});
    // The crate shares the layer and the range of the others, so its tag alone keeps it out of the
    // reports.
    MakeTarget("Crate", "Untagged", {-1, 3});
    FirstCheck();
    // Sorting frees the comparison from the order in which one check meets its targets.
    std::sort(reports.begin(), reports.end());
    EXPECT_EQ(reports, (std::vector<std::string>{"Corpse", "Imposter"}));
    ASSERT_EQ(fov->visibleTargets.size(), 1u);
    EXPECT_EQ(fov->visibleTargets[0].get(), imposter->transform());
}

TEST_F(FieldOfViewTest, ChecksFiveTimesASecondAndTellsLastingSightings) {
    FieldOfView* fov = MakeCone();
    GameObject* imposter = MakeTarget("Imposter", Constants::Tag::Imposter, {0, 2});
    Frames(12);  // 0.2 s counted from the first frame: not yet
    EXPECT_TRUE(reports.empty());
    Frames(2);
    EXPECT_EQ(reports.size(), 1u);
    // The question is about the check before the latest one. After a single check there is no
    // earlier sighting to find.
    EXPECT_FALSE(fov->SeenByCheckBefore(imposter->transform())) << "new in view";
    Frames(60);
    EXPECT_EQ(reports.size(), 6u) << "five more checks in a second";
    EXPECT_TRUE(fov->SeenByCheckBefore(imposter->transform()));
}

TEST_F(FieldOfViewTest, EmptyTargetMaskSeesNothing) {
    FieldOfView* fov = MakeCone();
    // The mask is cleared before the first frame runs, so the cone's first check already uses it.
    fov->targetMask = 0;
    MakeTarget("Imposter", Constants::Tag::Imposter, {0, 2});
    FirstCheck();
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(fov->visibleTargets.empty());
}

TEST_F(FieldOfViewTest, ConeTurnsAlertColourWhileAnImposterIsInSight) {
    FieldOfView* fov = MakeCone();
    GameObject* imposter = MakeTarget("Imposter", Constants::Tag::Imposter, {0, 2});
    auto* renderer = fov->gameObject()->GetComponent<MeshRenderer>();
    FirstCheck();
    EXPECT_EQ(renderer->material()->color(), fov->alertColor);
    imposter->transform()->set_position({0, -2, 0});
    // Twelve frames make up one 0.2 s period, so another check has run since the target moved
    // behind the cone. The colour follows the checks, not the move itself.
    Frames(12);
    EXPECT_EQ(renderer->material()->color(), fov->calmColor);
}

TEST_F(FieldOfViewTest, RaysThatBothMissNeverSearchForAnEdge) {
    FieldOfView* fov = MakeCone();
    fov->edgeDstThreshold = 0;  // any difference in length would count, if they had hit
    Frames(1);
    EXPECT_EQ(fov->ViewMesh()->vertexCount(), 46 + 1);
}

// A damaged template's cone would cast millions of rays a frame: its opening, rays per degree
// and edge search are held in range when it starts.
TEST_F(FieldOfViewTest, ADamagedConeIsHeldToAFewRaysPerDegree) {
    // The first three values go in and the held ones must come out. A resolution of 50 would cast
    // 4500 rays over 90 degrees, and the held 10 gives 900. NaN must end as 0 too, though it fails
    // every ordered comparison.
    struct Case {
        float viewAngle, meshResolution;
        int iterations;
        float heldAngle, heldResolution;
        int heldIterations;
    } cases[] = {
        {90, 50, 6, 90, 10, 6},
        {720, 0.5f, 1000, 360, 0.5f, 16},
        {-30, std::nanf(""), -2, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FieldOfView* fov = MakeCone();
        fov->viewAngle = c.viewAngle;
        fov->meshResolution = c.meshResolution;
        fov->edgeResolveIterations = c.iterations;
        // The limits are applied when the cone starts, so one frame has to run between setting the
        // fields and reading them back.
        Frames(1);
        EXPECT_EQ(fov->viewAngle, c.heldAngle) << c.viewAngle;
        EXPECT_EQ(fov->meshResolution, c.heldResolution) << c.meshResolution;
        EXPECT_EQ(fov->edgeResolveIterations, c.heldIterations) << c.iterations;
        // The cone hangs two levels below its character. Destroying the root removes the whole
        // set, so the next case does not run beside an old cone.
        Destroy(fov->transform()->root()->gameObject());
    }
}

}  // namespace
