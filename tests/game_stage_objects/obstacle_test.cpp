// Obstacles: hits count down, the last knocks the obstacle away, a reset puts it back.
#include <gtest/gtest.h>

#include "game/flow/constants.h"
#include "game/stage_objects/obstacle.h"
#include "platform/physics/layer_mask.h"
#include "platform/physics/rigidbody.h"
#include "stage_objects_world.h"

using platform::Vector3;

namespace {

using ObstacleTest = StageObjectsTest;

TEST_F(ObstacleTest, TheLastHitKnocksItAwayAndAResetPutsItBack) {
    const int obstacleLayer = platform::LayerMask::NameToLayer(game::Constants::Layer::Obstacle);
    const int knockedLayer =
        platform::LayerMask::NameToLayer(game::Constants::Layer::DisabledGround);
    auto* locker = Place<game::Obstacle>("StageObjects/Obstacles/Locker", {3, 3, 0}, "Locker");
    locker->transform()->set_localEulerAngles({0, 0, 30});
    // Taken after the turn to 30 degrees and before any hit, so the reset has both a place and an
    // angle to restore.
    const game::StageTransform snapshot = game::StageTransform::Of(*locker->transform());
    // Three points make the first two hits leave the locker standing and the third one the last.
    locker->HitPoints = 3;
    Frames(2);
    for (int hit = 0; hit < 2; ++hit) locker->OnHit({0, 5, 0});
    // The wait gives a wrongly started push time to show before the position is compared exactly.
    Seconds(0.5f);
    EXPECT_EQ(locker->gameObject()->layer, obstacleLayer);
    EXPECT_EQ(locker->transform()->position(), Vector3(3, 3, 0)) << "two hits only count down";
    locker->OnHit({0, 5, 0});
    Seconds(0.3f);
    EXPECT_EQ(locker->gameObject()->layer, knockedLayer);
    EXPECT_GT((locker->transform()->position() - Vector3(3, 3, 0)).magnitude(), 1);
    // Each hit is logged, the two that only count down as well as the last.
    EXPECT_EQ(EventLines("obstacle_hit").size(), 3u);

    locker->SelfReset(snapshot);
    // The wait comes before the checks so that speed left over from the knock would carry the
    // locker out of the 1e-4 tolerance.
    Seconds(0.5f);
    EXPECT_EQ(locker->gameObject()->layer, obstacleLayer);
    EXPECT_LT((locker->transform()->position() - Vector3(3, 3, 0)).magnitude(), 1e-4f);
    EXPECT_NEAR(locker->transform()->localEulerAngles().z, 30, 1e-3f);
    auto* body = locker->GetComponent<platform::Rigidbody>();
    EXPECT_EQ(body->velocity(), Vector3());
}

}  // namespace
