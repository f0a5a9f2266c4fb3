// The off-screen indicators: edge placement and arrow angles, and the indicator of a crewmate
// under the game UI's overlay canvas following its target off each side of the view.
#include <gtest/gtest.h>

#include <cmath>

#include "game/scenery/camera_controller.h"
#include "game/scenery/off_screen_indicator.h"
#include "game/scenery/off_screen_indicator_core.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/render/screen.h"
#include "platform/scene/resources.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "scenery_fixture.h"

using namespace game;
using platform::Vector3;

namespace {

// The offset from the centre is scaled until it meets the band. For (380, 9000) it is (20, 8360);
// scaling by 576 / 8360 gives (1.38, 576), so the mark sits at about (361.38, 1216).
TEST(OffScreenIndicatorCoreTest, EdgePointsLieOnTheBandTowardTheTarget) {
    // The centre of a 720 by 1280 screen, and a band at 0.9 of the half size: 324 across and 576
    // up.
    const Vector3 c{360, 640, 0}, b = c * 0.9f;
    struct Case {
        Vector3 screen;
        Vector3 edge;
        float degrees;
    };
    const Case cases[] = {
        {{2000, 640, 5}, {360 + 324, 640, 0}, 0},                            // right, at mid height
        {{-900, 640, 5}, {360 - 324, 640, 0}, 180},                          // left
        {{380, 9000, 5}, {360 + 20 * 576.0f / 8360, 640 + 576, 0}, 89.86f},  // far above
        {{360 - 50, -4000, 5}, {360 - 50 * 576.0f / 4640, 640 - 576, 0}, -90.62f},  // below
        {{2000, 640, -5}, {360 - 324, 640, 0}, 180},  // behind: mirrored through the centre
    };
    for (const Case& k : cases) {
        // The call overwrites its first two arguments, so the point is copied to keep the case's
        // own value for the messages.
        Vector3 p = k.screen;
        float angle = 0;
        OffScreenIndicatorCore::GetArrowIndicatorPositionAndAngle(p, angle, c, b);
        EXPECT_LT(Vector3::Distance(p, k.edge), 0.05f) << k.screen.x << ", " << k.screen.y;
        // The angle comes back in radians. std::remainder folds the difference into -180 to 180,
        // so angles a whole turn apart, such as 180 and -180, count as equal.
        EXPECT_NEAR(std::remainder(angle * 180 / 3.14159265f - k.degrees, 360.0f), 0, 0.05f)
            << k.screen.x;
    }
    // Being visible needs a point strictly inside the screen and in front of the camera: x = 0
    // fails, the centre at depth -1 fails, and (1, 1279) at depth 0.5 passes.
    EXPECT_FALSE(OffScreenIndicatorCore::IsTargetVisible({0, 640, 5})) << "the border is off";
    EXPECT_FALSE(OffScreenIndicatorCore::IsTargetVisible({360, 640, -1}));
    EXPECT_TRUE(OffScreenIndicatorCore::IsTargetVisible({1, 1279, 0.5f}));
}

// Sets up by hand the rig, main camera and UI canvas that an indicator works with, then creates
// one indicator for a bare "CrewMate" object, so each test has just one target to move.
class IndicatorTest : public SceneryTest {
protected:
    void SetUp() override {
        SceneryTest::SetUp();
        auto& scene = platform::Scenes::Active();
        platform::GameObject* rig = scene.CreateObject("Rig");
        cameras = rig->AddComponent<CameraController>();
        platform::GameObject* cam = scene.CreateObject("Main Camera");
        cam->tag = "MainCamera";
        cam->transform()->set_position({0, 0, -20});
        cameras->CamMain = cam->AddComponent<platform::Camera>();
        platform::GameObject* ui = scene.CreateObject("GameUI");
        GameUIController* controller = ui->AddComponent<GameUIController>();
        platform::GameObject* canvas = scene.CreateObject("IndicatorCanvas");
        canvas->AddComponent<platform::RectTransform>();
        // The canvas is set before the indicator is created, because the indicator is expected to
        // end up as its child.
        controller->Canvas = canvas->AddComponent<platform::Canvas>();
        crew = scene.CreateObject("CrewMate");
        auto* templateObject =
            platform::Resources::Load<platform::GameObject>("UI/OffScreenIndicator");
        // The next statement dereferences the template. A fatal failure in SetUp also makes the
        // test framework skip the test body, so the tests can use indicator without checking it.
        ASSERT_TRUE(templateObject);
        indicator = OffScreenIndicator::Create(templateObject->GetComponent<OffScreenIndicator>(),
                                               crew->transform(), nullptr);
        ASSERT_TRUE(indicator);
    }
    // Runs one frame between moving the crewmate and reading the indicator, because the indicator
    // is placed during the frame; read sooner, it would still show the previous place.
    Vector3 ShownAt(Vector3 world) {
        crew->transform()->set_position(world);
        platform::Engine::Frame(1.0f / 60);
        return indicator->transform()->position();
    }
    CameraController* cameras = nullptr;
    platform::GameObject* crew = nullptr;
    OffScreenIndicator* indicator = nullptr;
};

TEST_F(IndicatorTest, ACrewmateOffEachSideIsMarkedOnThatEdgeWithItsArrowTowardIt) {
    EXPECT_EQ(indicator->transform()->parent(), GameUIController::Instance()->Canvas->transform());
    // Read from the screen, so the expected edges hold for any size. A width of 720 gives 360 +
    // 324 = 684 for the right edge.
    const float w = float(platform::Screen::width()), h = float(platform::Screen::height());
    const Vector3 c{w / 2, h / 2, 0};
    struct Case {
        Vector3 world;
        Vector3 edge;  // expected, in pixels
        float arrowDegrees;
    };
    // The targets lie straight to the side of, above or below a camera at the origin's x and y, so
    // the mark stays centred on the other axis. Down is 270, not -90, as Euler angles are read
    // back in the range 0 to 360.
    const Case cases[] = {
        {{60, 0, 0}, {c.x + 0.9f * c.x, c.y, 0}, 0},
        {{-60, 0, 0}, {c.x - 0.9f * c.x, c.y, 0}, 180},
        {{0, 90, 0}, {c.x, c.y + 0.9f * c.y, 0}, 90},
        {{0, -90, 0}, {c.x, c.y - 0.9f * c.y, 0}, 270},
    };
    for (const Case& k : cases) {
        Vector3 at = ShownAt(k.world);
        EXPECT_LT(Vector3::Distance(at, k.edge), 0.5f) << k.world.x << ", " << k.world.y;
        EXPECT_TRUE(indicator->icon->gameObject()->activeSelf());
        EXPECT_NEAR(indicator->arrow->localEulerAngles().z, k.arrowDegrees, 0.05f);
    }
    Vector3 onScreen = ShownAt({1, 2, 0});
    EXPECT_TRUE(indicator->isTargetVisible);
    EXPECT_FALSE(indicator->icon->gameObject()->activeSelf()) << "no icon while in view";
    // In view, the indicator sits on the target's projected point and no longer on the band.
    Vector3 expected = cameras->CamMain->WorldToScreenPoint({1, 2, 0});
    // Compares x and y only, since the z of a screen point is its depth and not a place on the
    // screen.
    EXPECT_LT(std::hypot(onScreen.x - expected.x, onScreen.y - expected.y), 0.01f);
}

}  // namespace
