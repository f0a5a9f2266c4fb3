// The view over the stage: held inside the ground with a margin, a small stage centred, two
// subjects framed together, settling without jumps, and walls fading out of the line of sight.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenery/camera_controller.h"
#include "game/scenery/view_framing.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_mesh.h"
#include "scenery_fixture.h"

using namespace game;
using platform::Rect;
using platform::Vector2;
using platform::Vector3;

namespace {

// A view 14 wide and 24 tall around its focus, reaching farther up than down as a tilted
// camera's does.
constexpr ViewFootprint kView{-7, 7, -10, 14};

// One subject and a margin of 1: the focus follows the subject until an edge of the view would
// pass the stage's edge by more than the margin.
TEST(FrameViewTest, TheViewStaysOverTheStageAndCentresWhereTheStageIsSmaller) {
    const Rect big = Rect::MinMaxRect(-30, -40, 30, 40);
    const Rect narrow = Rect::MinMaxRect(-4, -40, 4, 40);  // 8 + 2 margins is under 14
    struct Case {
        const char* what;
        Vector2 subject;
        Rect stage;
        Vector2 focus;
    };
    // West wall: the left edge may reach -30 - 1 = -31 and lies 7 left of the focus, so the focus
    // stops at -24. North wall: 40 + 1 - 14 = 27. The corner holds both axes, 30 + 1 - 7 = 24 and
    // -40 - 1 + 10 = -31.
    const Case cases[] = {
        {"in the open, on the subject", {3, 5}, big, {3, 5}},
        {"at the west wall, the left edge on the margin", {-29, 0}, big, {-24, 0}},
        {"at the north wall, the top edge on the margin", {0, 39}, big, {0, 27}},
        {"in the south-east corner", {29, -39}, big, {24, -31}},
        {"on a narrow stage, centred across it", {3, 0}, narrow, {0, 0}},
    };
    for (const Case& c : cases) {
        Framing f = FrameView(c.subject, std::nullopt, kView, c.stage, 1);
        EXPECT_NEAR(f.focus.x, c.focus.x, 1e-4f) << c.what;
        EXPECT_NEAR(f.focus.y, c.focus.y, 1e-4f) << c.what;
        // A lone subject gives no reason to pull back, not even on the narrow stage.
        EXPECT_EQ(f.zoom, 1) << c.what;
    }
}

TEST(FrameViewTest, TwoSubjectsAreFramedTogetherPullingBackAsFarAsAllowed) {
    // The view's edges are offsets from the focus that grow with the zoom. The comparisons are
    // strict, so a subject right on an edge counts as out of view.
    auto inside = [](Vector2 p, const Framing& f) {
        Vector2 d = p - f.focus;
        return d.x > kView.left * f.zoom && d.x < kView.right * f.zoom &&
               d.y > kView.bottom * f.zoom && d.y < kView.top * f.zoom;
    };
    Framing near = FrameView({0, 0}, Vector2(4, 6), kView, std::nullopt, 1);
    EXPECT_EQ(near.zoom, 1) << "close together: no need to pull back";
    EXPECT_TRUE(inside({0, 0}, near) && inside({4, 6}, near));

    // The two are 14 apart across, the full width of the view at zoom 1, so both can be strictly
    // inside only once the view pulls back.
    Framing apart = FrameView({0, 0}, Vector2(14, -12), kView, std::nullopt, 1);
    EXPECT_GT(apart.zoom, 1);
    EXPECT_LE(apart.zoom, kMaxFramingZoom);
    EXPECT_TRUE(inside({0, 0}, apart) && inside({14, -12}, apart));

    // Showing both would take a zoom above 40 / 14, about 2.86. The zoom stops at its limit
    // instead, and the second subject is the one that has to stay visible.
    Framing tooFar = FrameView({0, 0}, Vector2(40, 0), kView, std::nullopt, 1);
    EXPECT_EQ(tooFar.zoom, kMaxFramingZoom);
    EXPECT_TRUE(inside({40, 0}, tooFar)) << "the one kept in view stays in it";

    // Framed together at a wall: the stage's hold moves the view, both stay in it.
    const Rect stage = Rect::MinMaxRect(-20, -20, 20, 20);
    // Midway between the two is x = -15.5, which at zoom 1 would put the left edge at -22.5. The
    // stage allows -21, so the view has to shift east without losing either subject.
    Framing wall = FrameView({-19, 0}, Vector2(-12, 3), kView, stage, 1);
    EXPECT_GE(wall.focus.x + kView.left * wall.zoom, -21 - 1e-4f);
    EXPECT_TRUE(inside({-19, 0}, wall) && inside({-12, 3}, wall));
}

// The game's rig: a holder with the controller, the follow rig and the fade, and its camera.
class RigTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        // The offsets and the tilt belong together: 17.75 / 35.5 is 0.5, the tangent of 26.57
        // degrees, so the holder looks straight at the ground's origin.
        platform::GameObject* holder = Make("CameraHolder", {0, -17.75f, -35.5f});
        holder->transform()->set_eulerAngles({-26.57f, 0, 0});
        controller = holder->AddComponent<CameraController>();
        follow = holder->AddComponent<FollowCamera>();
        fade = holder->AddComponent<OccluderFade>();
        platform::GameObject* cam = Make("Main Camera");
        // Passing false keeps the camera's local pose, so it sits at the holder and moves and
        // tilts with it.
        cam->transform()->SetParent(holder->transform(), false);
        camera = cam->AddComponent<platform::Camera>();
        camera->fieldOfView = 35;
        follow->view = camera;
        follow->damping = 0.3f;
        controller->virtualCam = follow;
        controller->CamMain = camera;
        controller->occluderFade = fade;
    }
    // Where the screen's point (in 0..1 of each side) meets the ground.
    Vector3 GroundAt(float vx, float vy) const {
        // Scales the 0..1 position to pixels, then follows that pixel's ray to the plane z = 0,
        // the ground, whose normal points back at the camera.
        platform::Ray ray =
            camera->ScreenPointToRay({vx * camera->pixelWidth(), vy * camera->pixelHeight(), 0});
        float at = 0;
        platform::Plane({0, 0, -1}, {0, 0, 0}).Raycast(ray, at);
        return ray.GetPoint(at);
    }
    bool OnScreen(Vector3 p) const {
        Vector3 v = camera->WorldToViewportPoint(p);
        // The depth check rules out points behind the camera, whose x and y could still fall
        // between 0 and 1.
        return v.x > 0 && v.x < 1 && v.y > 0 && v.y < 1 && v.z > 0;
    }

    CameraController* controller = nullptr;
    FollowCamera* follow = nullptr;
    OccluderFade* fade = nullptr;
    platform::Camera* camera = nullptr;
};

TEST_F(RigTest, AtAWallTheViewEndsAtTheMarginAndAnAlarmFramesCallerAndImposterThenSettlesBack) {
    const Rect stage = Rect::MinMaxRect(-20, -30, 20, 30);
    platform::GameObject* imposter = Make("Imposter", {-19, 0, 0});
    controller->SetPlayer(imposter->transform());
    controller->SetStage(stage, {});
    controller->SetTarget(imposter->transform());
    // One frame has to be enough, although the holder starts at x = 0: the first framing is taken
    // up at once, without settling.
    Frames(1);
    // Samples the middle of the screen's left edge, which should meet the ground one margin beyond
    // the west wall.
    EXPECT_NEAR(GroundAt(0, 0.5f).x, -20 - follow->stageMargin, 0.05f) << "no void past the wall";
    EXPECT_TRUE(OnScreen(imposter->transform()->position()));

    // The first caller, across the stage: the view takes in both.
    platform::GameObject* caller = Make("CrewMate", {-6, 14, 0});
    // A target other than the player brings both into the view, here 13 apart across and 14 apart
    // along the stage; the 120 frames let the view settle.
    controller->SetTarget(caller->transform());
    Frames(120);
    EXPECT_TRUE(OnScreen(imposter->transform()->position()));
    EXPECT_TRUE(OnScreen(caller->transform()->position()));

    // The alarm is over: back on the imposter, never a jump on the way.
    Vector3 last = follow->transform()->position();
    float longest = 0;
    controller->ReturnToPlayer();
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        Vector3 now = follow->transform()->position();
        // Keeps the largest move between two frames. The starting position was taken before
        // ReturnToPlayer, so a jump on the very first frame would count too.
        longest = std::max(longest, Vector3::Distance(now, last));
        last = now;
    }
    EXPECT_EQ(follow->Follow.get(), imposter->transform());
    EXPECT_LT(longest, 1.0f) << "about a second's settling, a few tenths of a unit a frame";
    // Settled again, the view is back at the same wall margin as before the alarm.
    EXPECT_NEAR(GroundAt(0, 0.5f).x, -20 - follow->stageMargin, 0.05f);
}

TEST_F(RigTest, AWallBetweenCameraAndImposterFadesAndComesBackWhenItLeaves) {
    platform::GameObject* imposter = Make("Imposter", {0, 0, 0});
    auto wall = [&](const char* name, Vector3 at) {
        platform::GameObject* go = Make(name, at);
        go->transform()->set_localScale({10, 0.4f, 2});
        go->AddComponent<platform::MeshFilter>()->set_sharedMesh(
            platform::SharedPrimitiveMesh(platform::PrimitiveType::Cube));
        return go->AddComponent<platform::MeshRenderer>();
    };
    // The sight line from the origin drops 0.5 in y for each unit of z towards the camera, so
    // between z = -1.2 and -2 it runs from y = -0.6 to -1, inside this wall. The other wall stands
    // beyond the imposter.
    platform::MeshRenderer* near = wall("WallSouth", {0, -0.8f, -1});  // in the line of sight
    platform::MeshRenderer* far = wall("WallNorth", {0, 3, -1});
    // Both walls share this material, so fading one must not edit it, or the other would fade as
    // well.
    platform::Material solid;
    near->set_sharedMaterial(&solid);
    far->set_sharedMaterial(&solid);
    controller->SetPlayer(imposter->transform());
    // With no stage given, nothing holds the view back from the imposter. The order of the walls
    // sets their order in Alphas(): 0 is the near one, 1 the far one.
    controller->SetStage(std::nullopt, {near, far});
    controller->SetTarget(imposter->transform());
    Frames(30);
    EXPECT_NEAR(fade->Alphas()[0], fade->fadedAlpha, 1e-4f);
    EXPECT_EQ(fade->Alphas()[1], 1);
    EXPECT_TRUE(near->sharedMaterial()->transparent());
    EXPECT_NEAR(near->sharedMaterial()->color().a, fade->fadedAlpha, 1e-4f);
    EXPECT_EQ(far->sharedMaterial(), &solid) << "the wall behind stays as it is";

    // From here the sight line is still near y = 5 at the walls' full height of z = -2, clear of
    // both of them.
    imposter->transform()->set_position({0, 6, 0});  // away from the south wall
    Frames(60);
    // Checked for exactly 1, not nearly: the fade has to finish before the shared material can
    // return.
    EXPECT_EQ(fade->Alphas()[0], 1);
    EXPECT_EQ(near->sharedMaterial(), &solid) << "solid again through its shared material";
}

}  // namespace
