// The imposter running a drawn route: it looks where it walks, so the route kills the
// crewmate it passes through, and the agent takes it back at the route's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character_world.h"
#include "game/path/curve_line_smoother.h"
#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/layers.h"
#include "platform/math/mathf.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"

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

// Its contact shape, a capsule along its up axis, stands where its body stands: upright over
// its feet as it arrives, once set up, along a drawn route and back with the agent. Lying along
// its facing it would reach 1.6 ahead, and a saw or a coin there would act on it.
TEST_F(RouteRunTest, ItsContactShapeStandsOverItsFeetInEveryState) {
    auto standing = [](game::Imposter* imposter, const char* when) {
        const platform::Bounds box = imposter->GetComponent<platform::CapsuleCollider>()->bounds();
        const Vector3 feet = imposter->transform()->position();
        EXPECT_LT(box.size().x, 0.81f) << when;
        EXPECT_LT(box.size().y, 0.81f) << when;
        EXPECT_NEAR(box.size().z, 1.6f, 1e-3f) << when;
        EXPECT_NEAR(box.center.x, feet.x, 1e-3f) << when;
        EXPECT_NEAR(box.center.y, feet.y, 1e-3f) << when;
        EXPECT_NEAR(box.center.z, feet.z - 0.8f, 1e-3f) << when << ": above the ground";
    };
    auto* placed = Place<game::Imposter>("Characters/Imposter", {4, 0, 0});
    standing(placed, "as made, before its first step");
    game::Imposter* imposter = PlaceImposter({0, -5, 0});
    Frames(1);  // its turn to face south comes at the frame's end
    standing(imposter, "set up");
    stage->AddComponent<RouteStepper>()->imposter = imposter;
    imposter->StartRunningDelay(
        game::CurveLineSmoother::GetBezierCurvePoints(
            platform::MakePointArray({{0, -4, -0.1f}, {0, 5, -0.1f}}), stage->transform()),
        4, 0);
    Seconds(0.5f);
    ASSERT_EQ(imposter->CurrentState, State::MoveByPath);
    standing(imposter, "along the route");
    Seconds(3);
    ASSERT_EQ(imposter->CurrentState, State::Idle);
    standing(imposter, "back with the agent");
}

// A route drawn straight through a crate: the imposter runs up to it and stops against it, as
// its agent would, instead of running through; the agent then takes it on from there.
TEST_F(RouteRunTest, ARouteDrawnThroughACrateStopsTheImposterAgainstIt) {
    platform::GameObject* crate = stage->scene()->CreateObject("Crate");
    crate->transform()->SetParent(stage->transform());
    crate->layer = platform::Layers::NameToLayer("Obstacle");
    crate->transform()->set_position({0, 0, -1});
    crate->transform()->set_localScale({3, 1, 2});
    crate->AddComponent<platform::BoxCollider>();
    stage->GetComponent<platform::NavMeshSurface>()->BuildNavMesh();
    game::Imposter* imposter = RunNorth(-5, 5);
    float northmost = -5;
    for (int frame = 0; frame < 4 * 60; ++frame, Frames(1))
        northmost = std::max(northmost, imposter->transform()->position().y);
    EXPECT_LT(northmost, -0.5f - 0.4f) << "its body never reached into the crate";
    EXPECT_GT(northmost, -1.5f) << "it ran right up to it";
    EXPECT_EQ(imposter->CurrentState, State::Idle);
    EXPECT_TRUE(imposter->GetComponent<platform::NavMeshAgent>()->enabled());
}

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
