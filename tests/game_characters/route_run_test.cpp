// The imposter running a drawn route: it looks where it walks, so the route kills the
// crewmate it passes through, and the agent takes it back at the route's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character_world.h"
#include "game/path/curve_line_smoother.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_mesh_agent.h"

using game::State;
using platform::Vector3;

namespace {

// Steps the imposter's route every physics step, as the stage flow does.
class RouteStepper : public platform::Behaviour {
public:
    platform::Ref<game::Imposter> imposter;
    void FixedUpdate() override {
        if (imposter) imposter->KeepMoving();
    }
};

class RouteRunTest : public CharacterWorldTest {
protected:
    // The imposter set up facing south, then sent north along a drawn route.
    game::Imposter* RunNorth(float fromY, float toY) {
        game::Imposter* imposter = PlaceImposter({0, fromY, 0});
        stage->AddComponent<RouteStepper>()->imposter = imposter;
        Frames(3);
        game::ComplexPath route = game::CurveLineSmoother::GetBezierCurvePoints(
            platform::MakePointArray({{0, fromY + 1, -0.1f}, {0.2f, 0, -0.1f}, {0, toY, -0.1f}}),
            stage->transform());
        imposter->StartRunningDelay(route, 4, 0.1f);
        return imposter;
    }

    // Degrees off north, either way.
    static float OffNorth(Vector3 direction) {
        const float heading = std::atan2(-direction.x, direction.y) * platform::Mathf::Rad2Deg;
        return std::abs(platform::Mathf::DeltaAngle(0, heading));
    }
};

TEST_F(RouteRunTest, TheAttackRayLooksAlongTheRouteAndStrikesTheCrewmateOnIt) {
    game::Imposter* imposter = RunNorth(-5, 5);
    game::CrewMate* victim = PlaceCrewMate({0, 2, 0}, "OnTheRoute");
    auto* agent = imposter->GetComponent<platform::NavMeshAgent>();
    auto* vision = imposter->transform()->Find("body/vision");
    ASSERT_TRUE(vision);

    Seconds(0.6f);
    float worst = 0;  // off north, over every frame of the straight stretch
    for (int frame = 0; frame < 30; ++frame, Frames(1))
        worst = std::max(worst, OffNorth(vision->forward()));
    EXPECT_LT(worst, 10) << "it looks north, where it walks, and steadily";
    ASSERT_EQ(imposter->CurrentState, State::MoveByPath);
    EXPECT_FALSE(agent->enabled()) << "the route, not the agent, turns it";
    EXPECT_NEAR(vision->forward().z, 0, 1e-3f) << "level with the ground";
    EXPECT_GT(vision->position().z, -1.0f);
    EXPECT_LT(vision->position().z, -0.3f) << "standing, not lying on the floor";

    imposter->OnRelease();  // a drag elsewhere ends: the route runs on
    Seconds(1);
    EXPECT_TRUE(victim->IsDead());
    ASSERT_EQ(EventLines("kill").size(), 1u);
    EXPECT_EQ(imposter->CurrentState, State::MoveByPath) << "on along the route after the kill";
    auto* model = imposter->transform()->Find("body/living")->gameObject();
    EXPECT_EQ(model->GetComponent<platform::Animator>()->currentStateName().rfind("run", 0), 0u)
        << "running, not gliding: "
        << model->GetComponent<platform::Animator>()->currentStateName();

    Seconds(2);
    EXPECT_EQ(imposter->CurrentState, State::Idle) << "at the route's end";
    EXPECT_NEAR(imposter->transform()->position().y, 5, 0.1f);
    EXPECT_TRUE(agent->enabled()) << "the agent walks it again";
    EXPECT_LT(OffNorth(vision->forward()), 15) << "still facing the way it went";
    EXPECT_NEAR(vision->forward().z, 0, 1e-3f);
}

}  // namespace
