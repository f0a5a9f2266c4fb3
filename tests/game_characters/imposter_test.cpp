// The imposter's own states: taps in tap mode, the joystick's destination, being caught and
// dying.
#include <gtest/gtest.h>

#include "character_world.h"
#include "game/flow/global_controller.h"
#include "game/scenery/camera_controller.h"
#include "game/stage_objects/manhole.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_agent.h"

using game::State;
using platform::Vector3;

namespace {

using ImposterTest = CharacterWorldTest;

// A press at the ground point's place on the screen, handed over as the in-game touch surface
// hands it (the whole way from a finger is played in controls_test.cpp).
void TapAt(game::Imposter* imposter, Vector3 ground) {
    // The point goes through the camera as it stands at this moment, so a test runs some frames
    // before its first tap. Only x and y are passed on, since a tap has no depth.
    const Vector3 screen = game::CameraController::Instance()->CamMain->WorldToScreenPoint(ground);
    imposter->Tap({screen.x, screen.y});
}

TEST_F(ImposterTest, ATapOnACorpseWalksTheImposterThereWithoutChoosingItAsTarget) {
    game::Imposter* imposter = PlaceImposter({0, 4, 0});
    game::CrewMate* corpse = PlaceCrewMate({4, 4, 0}, "Corpse");
    corpse->Die();
    Frames(3);
    TapAt(imposter, {4, 4, 0});
    Frames(1);
    // The corpse is held as the tap's target although it is already dead, so the imposter walks to
    // it as it would to a living crewmate.
    EXPECT_EQ(imposter->TapTarget(), corpse);
    EXPECT_EQ(imposter->CurrentState, State::Run);
    Seconds(2);
    EXPECT_EQ(imposter->CurrentState, State::Idle) << "it stops at the corpse";
    // The limit of 1.3 leaves room to halt short of the corpse's centre; a bare tapped point, in
    // the next test, has to be reached within 0.2.
    EXPECT_LT((imposter->transform()->position() - Vector3(4, 4, 0)).magnitude(), 1.3f);
    // A kill line here would mean that the imposter struck the corpse on arriving.
    EXPECT_TRUE(EventLines("kill").empty());
}

TEST_F(ImposterTest, ATappedPointOnceReachedNoLongerCallsTheImposterBack) {
    game::Imposter* imposter = PlaceImposter({0, 4, 0});
    Frames(3);
    TapAt(imposter, {3, 4, 0});
    Seconds(1.5f);
    // Both asserts make sure the walk is over; otherwise the push below would interrupt it and the
    // test would prove nothing about a point already reached.
    ASSERT_EQ(imposter->CurrentState, State::Idle);
    ASSERT_LT((imposter->transform()->position() - Vector3(3, 4, 0)).magnitude(), 0.2f);

    // This is about 3.6 from the tapped point, so a destination still in force would show as a run
    // within the next second.
    imposter->transform()->set_position({0, 2, 0});  // pushed, say
    Seconds(1);
    EXPECT_EQ(imposter->CurrentState, State::Idle);
    EXPECT_LT((imposter->transform()->position() - Vector3(0, 2, 0)).magnitude(), 0.2f)
        << "it stays where it was put";
}

// Hidden in a manhole it takes no tap: one made meanwhile must not walk it off once it is out.
TEST_F(ImposterTest, ATapWhileItIsHiddenInAManholeIsNotTakenLater) {
    auto* hatch = Place<game::Manhole>("StageObjects/Manhole", {0, 0, 0});
    game::Imposter* imposter = PlaceImposter({0, 1, 0});
    Frames(3);
    imposter->Transport(hatch);
    Seconds(0.2f);
    // The tap must fall while the imposter is hidden, so the test stops here if 0.2 s was too
    // short for it to vanish.
    ASSERT_FALSE(imposter->gameObject()->activeSelf());
    TapAt(imposter, {4, 4, 0});
    Seconds(2);
    ASSERT_FALSE(imposter->IsTransporting());
    EXPECT_EQ(imposter->CurrentState, State::Idle);
    // The hatch is at the origin, so the length of the position is the distance from it; the
    // tapped point is about 5.7 away.
    EXPECT_LT(imposter->transform()->position().magnitude(), 0.3f) << "still at the hatch";
}

TEST_F(ImposterTest, AJoystickNudgeWithinTheStoppingDistanceSetsNoDestination) {
    platform::Scenes::Active()
        .CreateObject("Global")
        ->AddComponent<game::GlobalController>()
        ->IsUsingJoystick = true;
    game::Imposter* imposter = PlaceImposter({0, 4, 0});
    Frames(3);
    auto* agent = imposter->GetComponent<platform::NavMeshAgent>();
    // Doubled, 0.04 is inside the 0.1 stopping distance; (0, -1) is two units south.
    imposter->HandleJoystick({0, -0.02f});
    Seconds(0.5f);
    EXPECT_EQ(imposter->CurrentState, State::Idle);
    imposter->HandleJoystick({0, -1});
    // Read before a frame has run, because the call itself sets the speed; the change to Run is
    // looked for one frame later.
    EXPECT_FLOAT_EQ(agent->speed, 5);
    Frames(1);
    EXPECT_EQ(imposter->CurrentState, State::Run);
    EXPECT_LT(agent->destination().y, 4);
    imposter->OnRelease();
    // No frame runs in between: letting go stops the imposter within the call.
    EXPECT_EQ(imposter->CurrentState, State::Idle);
}

TEST_F(ImposterTest, ACaughtImposterIsNotKilledAfterwardsAndADeadOneDiesOnce) {
    game::GlobalController::IsHapticOn = true;
    game::Imposter* caught = PlaceImposter({-4, 4, 0});
    game::Imposter* killed = PlaceImposter({4, 4, 0});
    Frames(3);
    caught->GetCaught();
    caught->GetCaught();
    caught->Die();
    EXPECT_EQ(caught->CurrentState, State::Die);
    // The state reads Die, yet the corpse model stays hidden: Die() after being caught does not
    // lay the body down.
    EXPECT_FALSE(caught->transform()->Find("body/corpse")->gameObject()->activeSelf())
        << "it stays standing";
    killed->Die();
    killed->Die();
    EXPECT_TRUE(killed->transform()->Find("body/corpse")->gameObject()->activeSelf());
    EXPECT_FALSE(killed->GetComponent<platform::NavMeshAgent>()->enabled());
    EXPECT_FALSE(killed->transform()->Find("body/FieldOfView")->gameObject()->activeSelf())
        << "its reach cone goes with it";
    EXPECT_EQ(EventLines("caught").size(), 1u);
    // Three Die() calls give one line, because neither the caught imposter's call nor the second
    // one on the killed imposter counts.
    EXPECT_EQ(EventLines("imposter_died").size(), 1u);
    ASSERT_EQ(EventLines("haptic").size(), 1u) << "being caught vibrates, once";
    EXPECT_NE(EventLines("haptic")[0].find(R"("kind":"caught")"), std::string::npos);
    // The switch is static and would carry over into tests run later in the same process.
    game::GlobalController::IsHapticOn = false;
}

}  // namespace
