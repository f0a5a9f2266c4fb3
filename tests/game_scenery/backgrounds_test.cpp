// Scrolling backgrounds following a target or a constant rate, and the colour schemes.
#include <gtest/gtest.h>

#include "game/scenery/gradient_background.h"
#include "game/scenery/plane_background.h"
#include "game/scenery/scrolling_bg.h"
#include "game/scenery/scrolling_mesh.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/scene/resources.h"
#include "scenery_fixture.h"

using namespace game;
using platform::Vector3;

namespace {

using BackgroundTest = SceneryTest;

// The shift is the target's move along the chosen axis times moveRatio: 2 * 0.01 = 0.02 across, 5
// * 0.01 = 0.05 up. The last case moves the target across a vertical scroller, which must stay
// still.
TEST_F(BackgroundTest, AFollowingScrollerShiftsAlongItsOwnAxisOnly) {
    platform::GameObject* target = Make("CameraHolder");
    struct Case {
        ScrollAxis axis;
        Vector3 move;
        float x, y;
    };
    const Case cases[] = {{ScrollAxis::Horizontal, {2, 5, 0}, 0.02f, 0},
                          {ScrollAxis::Vertical, {2, 5, 0}, 0, 0.05f},
                          {ScrollAxis::Vertical, {2, 0, 0}, 0, 0}};
    for (const Case& c : cases) {
        // The target goes back to the origin before the new scroller exists, so the move of the
        // previous case is not counted in this one.
        target->transform()->set_position({});
        auto* bg = Make("Bg")->AddComponent<ScrollingBg>();
        bg->bg = bg->gameObject()->AddComponent<platform::RawImage>();
        bg->scrollingDirection = c.axis;
        bg->target = target->transform();
        // This frame runs with the target at rest, so the scroller has its starting position
        // before the move that is measured.
        Frames(1);
        bg->moveRatio = 0.01f;
        target->transform()->set_position(c.move);
        Frames(1);
        EXPECT_NEAR(bg->bg->uvRect.x, c.x, 1e-6f) << int(c.axis);
        EXPECT_NEAR(bg->bg->uvRect.y, c.y, 1e-6f) << int(c.axis);
    }
}

// moveSpeed is added once per frame and is not scaled by the frame time: a 1/60 s frame moves the
// image by the full 0.3. After the wrap the same step goes on from the new value, -2.2 + 0.3 =
// -1.9.
TEST_F(BackgroundTest, AConstantScrollWrapsOnceItPassesOne) {
    auto* bg = Make("Bg")->AddComponent<ScrollingBg>();
    bg->bg = bg->gameObject()->AddComponent<platform::RawImage>();
    bg->moveSpeed = 0.3f;
    const float expected[] = {0.3f, 0.6f, 0.9f, -2.2f, -1.9f};
    for (float e : expected) {
        Frames(1);
        EXPECT_NEAR(bg->bg->uvRect.x, e, 1e-5f);
    }
}

TEST_F(BackgroundTest, AScrollingMeshMovesItsSharedMaterialWithTheCamera) {
    platform::GameObject* rig = Make("CameraHolder");
    platform::GameObject* plane = Make("Background");
    plane->transform()->set_localScale({60, 80, 1});
    auto* renderer = plane->AddComponent<platform::MeshRenderer>();
    platform::Material* shared = platform::Resources::Load<platform::Material>("materials/Floor");
    ASSERT_TRUE(shared);
    renderer->set_sharedMaterial(shared);
    auto* scroller = plane->AddComponent<ScrollingMesh>();
    scroller->meshRenderer = renderer;
    scroller->target = rig->transform();
    // The texture name is checked after this frame, and the offset read next is the base for the
    // comparison. The material is a loaded asset, so its offset is not assumed to start at 0.
    Frames(1);
    ASSERT_EQ(scroller->texName, "_MainTex");
    const platform::Vector2 before = shared->GetTextureOffset("_MainTex");
    rig->transform()->set_position({3, 7, 0});
    Frames(1);
    platform::Vector2 after = shared->GetTextureOffset("_MainTex");
    EXPECT_NEAR(after.x - before.x, 3 * scroller->moveRatio, 1e-6f);
    // A ratio of 0 would let the check above pass with no movement at all.
    EXPECT_GT(scroller->moveRatio, 0);
    // The camera also rose by 7, yet the offset's y must stay exactly as it was.
    EXPECT_EQ(after.y, before.y);
}

TEST_F(BackgroundTest, ColourSchemesPickOneOfTheirPairsOrLeaveTheSceneAlone) {
    platform::GameObject* cam = Make("Camera");
    auto* camera = cam->AddComponent<platform::Camera>();
    // Read before any gradient exists, so it holds the colour that must survive a frame with an
    // empty list of pairs.
    const platform::Color sceneColour = camera->backgroundColor;
    auto* gradient = Make("Sky")->AddComponent<GradientBackground>();
    gradient->bgCamera = camera;
    Frames(1);
    EXPECT_EQ(camera->backgroundColor, sceneColour) << "no schemes: the scene's colour stays";
    EXPECT_EQ(GradientBackground::Instance(), gradient);

    gradient->colorPairs = {{{1, 1, 1, 1}, {0.1f, 0.2f, 0.3f, 1}},
                            {{1, 1, 1, 1}, {0.4f, 0.5f, 0.6f, 1}}};
    // The pick may be either pair, so repeated calls check that each result comes from the list.
    // The test does not demand that both pairs turn up.
    for (int i = 0; i < 8; ++i) {
        gradient->ChangeColor();
        EXPECT_TRUE(camera->backgroundColor == gradient->colorPairs[0].CameraColor ||
                    camera->backgroundColor == gradient->colorPairs[1].CameraColor);
    }
}

}  // namespace
