/*
 * Checks how scenery objects follow and face things, from a single position calculation up to a
 * whole camera rig. The scene tests share one pattern: build objects, change a target, run frames,
 * then read the transforms, since the followers act during frames and not at the moment a target
 * is set. The rig test runs its two targets in order, because the first is reached at once and the
 * second gradually. The shake test loads its rig from scene text so that an animator drives the
 * camera.
 */
#include <gtest/gtest.h>

#include "game/scenery/camera_controller.h"
#include "game/scenery/facing_view_transform.h"
#include "game/scenery/transform_follow.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_loader.h"
#include "scenery_fixture.h"

using namespace game;
using platform::Vector3;

namespace {

using CameraTest = SceneryTest;

// All six coordinates differ, so a value taken from the wrong axis or the wrong point shows up.
// The last case is outside the enum and must leave the position as it was.
TEST(TransformFollowTest, EachAxisChoiceCopiesOnlyItsCoordinates) {
    Vector3 p{1, 2, 3}, q{7, 8, 9};
    struct Case {
        FollowAxis axis;
        Vector3 expected;
    };
    const Case cases[] = {{FollowAxis::All, {7, 8, 9}}, {FollowAxis::X, {7, 2, 3}},
                          {FollowAxis::Y, {1, 8, 3}},   {FollowAxis::Z, {1, 2, 9}},
                          {FollowAxis::XY, {7, 8, 3}},  {FollowAxis::XZ, {7, 2, 9}},
                          {FollowAxis::YZ, {1, 8, 9}},  {static_cast<FollowAxis>(42), {1, 2, 3}}};
    for (const Case& c : cases)
        EXPECT_EQ(FollowedPosition(c.axis, p, q), c.expected) << static_cast<int>(c.axis);
}

TEST_F(CameraTest, AFollowerOnXYKeepsItsHeightWhileTheTargetRises) {
    platform::GameObject* target = Make("Target", {1, 1, 0});
    auto* follow = Make("Marker", {0, 0, -3})->AddComponent<TransformFollow>();
    follow->followAxis = FollowAxis::XY;
    follow->target = target->transform();
    target->transform()->set_position({4, 5, -10});
    Frames(1);
    // x and y are the target's own, with no offset kept from the start, while z stays at -3
    // although the target went to -10.
    EXPECT_EQ(follow->transform()->position(), Vector3(4, 5, -3));
}

TEST_F(CameraTest, FacingObjectsTurnOnlyWhenThereIsSomethingToFace) {
    platform::GameObject* rig = Make("Rig");
    CameraController* controller = rig->AddComponent<CameraController>();
    auto* facing = Make("Sign", {0, 0, 0})->AddComponent<FacingViewTransform>();
    // A starting roll of 30 degrees makes a reset to the default rotation visible while there is
    // nothing to face.
    facing->transform()->set_eulerAngles({0, 0, 30});
    platform::Quaternion before = facing->transform()->rotation();
    Frames(1);  // no Tail: it keeps its rotation
    EXPECT_LT(platform::Quaternion::Angle(before, facing->transform()->rotation()), 1e-3f);
    // The sign is not handed the controller or the tail; setting Tail on the controller is enough
    // for it to turn in the next frame.
    controller->Tail = Make("Tail", {0, 0, -10})->transform();
    Frames(1);
    Vector3 toTail = Vector3(0, 0, -1);
    EXPECT_LT(Vector3::Distance(facing->transform()->forward(), toTail), 1e-4f);
}

TEST_F(CameraTest, TheRigSnapsToItsFirstTargetAndGlidesToTheNext) {
    platform::GameObject* rig = Make("Rig");
    CameraController* controller = rig->AddComponent<CameraController>();
    FollowCamera* follow = rig->AddComponent<FollowCamera>();
    follow->offset = {0, -12, -24};
    controller->virtualCam = follow;
    platform::GameObject* first = Make("Imposter", {2, 3, 0});
    controller->SetTarget(first->transform());
    Frames(1);
    // The resting place is target plus offset: (2, 3, 0) + (0, -12, -24) = (2, -9, -24), reached
    // in one frame for the first target.
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), {2, -9, -24}), 1e-4f);
    // Looking at the target along the offset.
    Vector3 look = (Vector3(2, 3, 0) - rig->transform()->position()).normalized();
    EXPECT_LT(Vector3::Distance(rig->transform()->forward(), look), 1e-4f);

    platform::GameObject* second = Make("CrewMate", {8, 3, 0});
    controller->SetTarget(second->transform());
    Frames(1);
    // The new goal is 6 further along x. After one frame the rig must have left 2 but covered less
    // than half the way; 120 frames, two seconds, bring it within 0.01.
    float x = rig->transform()->position().x;
    EXPECT_GT(x, 2.0f);  // on its way, not there yet
    EXPECT_LT(x, 5.0f);
    Frames(120);
    EXPECT_LT(Vector3::Distance(rig->transform()->position(), {8, -9, -24}), 0.01f);
}

TEST_F(CameraTest, ShakeMovesTheCameraAndPutsItBack) {
    platform::LoadResult r =
        platform::SceneLoader::LoadText(R"({ "objects": [
      { "id": 1, "name": "CameraHolder", "components": [
        { "type": "CameraController", "fields": { "anim": { "ref": 1, "component": "Animator" } } },
        { "type": "Animator", "fields": { "controller": { "asset": "Camera/CameraRig" } } } ] },
      { "id": 2, "name": "Main Camera", "parent": 1, "components": [ { "type": "Camera" } ] } ] })",
                                        "rig.scene.json", platform::Scenes::Active());
    ASSERT_TRUE(r.ok()) << r.error;
    // The camera is a child of the rig, so its local position shows the shake alone, apart from
    // where the rig stands.
    platform::Transform* cam = r.roots[0]->transform()->Find("Main Camera");
    Frames(2);
    EXPECT_EQ(cam->localPosition(), Vector3());
    CameraController::Instance()->Shake();
    // A shake can pass through the centre in any one frame, so the largest distance over 12 frames
    // is kept instead of a single reading.
    float furthest = 0;
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        furthest = std::max(furthest, cam->localPosition().magnitude());
    }
    EXPECT_GT(furthest, 0.1f);
    Frames(30);
    EXPECT_LT(cam->localPosition().magnitude(), 1e-4f);
}

}  // namespace
