// Traps: the on/off cycle, switches, a laser and its wall, saws that stop and resume, saws that
// kill whoever walks in, a camera that catches the imposter, and the sounds of each.
#include <gtest/gtest.h>

#include <functional>

#include "game/flow/global_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/stage_objects/laser_trap.h"
#include "game/stage_objects/saw.h"
#include "game/stage_objects/trap_switch.h"
#include "platform/physics/sphere_collider.h"
#include "stage_objects_world.h"

using platform::Vector3;

namespace {

using TrapTest = StageObjectsTest;

// The collider sits on the moving blade, not on the saw's root object.
bool ColliderOn(game::Saw* saw) {
    return saw->Blade()->GetComponent<platform::SphereCollider>()->enabled();
}

// The saw stands in for traps in general. Its blade position also reveals whether a cycle is still
// running after the trap is turned off.
TEST_F(TrapTest, ATrapCyclesWhileOnKeepsItsColliderAndStaysOffOnceTurnedOff) {
    struct Case {
        float activeTime, cooldown;
        bool cycles;
    };
    // The first case cycles: active until 1 s, in cooldown until 1.5 s, then active again, so the
    // checks at 1.1 s and 1.6 s fall in different phases. With either time at zero there is no
    // cycle, and the trap stays active at both checks.
    for (Case c : {Case{1, 0.5f, true}, Case{0, 0.5f, false}, Case{1, 0, false}}) {
        SCOPED_TRACE(testing::Message() << c.activeTime << " / " << c.cooldown);
        auto* saw = Place<game::Saw>("StageObjects/Saw", {0, 0, 0});
        saw->activeTime = c.activeTime;
        saw->cooldown = c.cooldown;
        saw->Turn(true);
        EXPECT_TRUE(saw->IsActive());
        Seconds(1.1f);
        EXPECT_EQ(saw->IsActive(), !c.cycles);
        EXPECT_TRUE(ColliderOn(saw)) << "the inactive phase keeps the collider";
        Seconds(0.5f);
        EXPECT_TRUE(saw->IsActive());
        // A second turn-on while on restarts the cycle; turning off then stops it for good.
        saw->Turn(true);
        saw->Turn(false);
        EXPECT_FALSE(ColliderOn(saw));
        // A cycle left over from either turn-on would move the blade again. The 3 s wait spans two
        // full rounds of 1.5 s, so it would show up here.
        const float x = saw->Blade()->localPosition().x;
        Seconds(3);
        EXPECT_FALSE(saw->IsTurnedOn());
        EXPECT_FLOAT_EQ(saw->Blade()->localPosition().x, x) << "no cycle brings it back";
        // Clears the room, so the next case's saw starts alone at the same spot.
        platform::Destroy(saw->gameObject());
        Frames(1);
    }
}

// With 1 s on and 1 s off, the phase the saw is in tells a restarted cycle from one that merely
// carried on.
TEST_F(TrapTest, ASwitchAppliesItsStateAndEachStepFlipsItRestartingTheActivePhase) {
    auto* saw = Place<game::Saw>("StageObjects/Saw", {6, 0, 0}, "Saw");
    saw->activeTime = 1;
    saw->cooldown = 1;
    auto* trapSwitch = Place<game::TrapSwitch>("StageObjects/Switch", {0, 4, 0}, "Switch");
    trapSwitch->IsOn = true;
    // The saw is added before SetUp, because SetUp is where the switch hands its state to its
    // traps.
    trapSwitch->Add(saw);
    trapSwitch->SetUp();
    EXPECT_TRUE(saw->IsTurnedOn());
    // The active phase ends at 1 s and the cooldown at 2 s, so 1.2 s is inside the cooldown.
    Seconds(1.2f);
    EXPECT_FALSE(saw->IsActive()) << "in its cooldown";

    game::Imposter* imposter = PlaceImposter({0, 0, 0});
    Frames(2);
    imposter->transform()->set_position({0, 4, 0});
    Frames(3);
    EXPECT_FALSE(trapSwitch->IsOn);
    EXPECT_FALSE(saw->IsTurnedOn());
    // The imposter has to step off before it can press again. Standing on the switch for several
    // frames counts as one press.
    imposter->transform()->set_position({0, 0, 0});
    Frames(3);
    imposter->transform()->set_position({0, 4, 0});
    Frames(3);
    EXPECT_TRUE(saw->IsTurnedOn());
    EXPECT_TRUE(saw->IsActive()) << "back from the start of the active phase";
    // Still within the 1 s active phase that the second press began, so that phase has not been
    // cut short.
    Seconds(0.8f);
    EXPECT_TRUE(saw->IsActive());

    const std::vector<std::string> presses = EventLines("switch");
    ASSERT_EQ(presses.size(), 2u);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Switch", "Switch"}))
        << "presses, not the set-up";
    EXPECT_NE(presses[0].find("\"name\":\"Switch\",\"pressed\":false"), std::string::npos);
    EXPECT_NE(presses[1].find("\"pressed\":true"), std::string::npos);
    EXPECT_NE(EventLines("trap").back().find("\"name\":\"Saw\",\"on\":true"), std::string::npos);
}

// Three lasers at separate heights run side by side, so one stretch of frames covers the blocked,
// the open and the inactive beam, and a single kill line must belong to the open one.
TEST_F(TrapTest, ALaserKillsTheFirstCharacterInItsBeamButNotBehindAWallNorWhileInactive) {
    // The room's wall stands at x 0 from y -10 to -6: the beam at y -8 runs into it.
    auto* walled = Place<game::LaserTrap>("StageObjects/Laser", {-3.5f, -8, 0}, "Walled");
    game::CrewMate* sheltered = PlaceCrewMate({2.7f, -8, 0}, "Sheltered");
    auto* open = Place<game::LaserTrap>("StageObjects/Laser", {0, 0, 0}, "Open");
    game::CrewMate* victim = PlaceCrewMate({1, 0, 0}, "Victim");
    auto* idle = Place<game::LaserTrap>("StageObjects/Laser", {0, 6, 0}, "Idle");
    game::CrewMate* spared = PlaceCrewMate({1, 6, 0}, "Spared");
    Frames(2);
    walled->Turn(true);
    open->Turn(true);
    idle->Turn(false);
    Frames(5);
    EXPECT_TRUE(victim->IsDead());
    EXPECT_FALSE(sheltered->IsDead());
    EXPECT_FALSE(spared->IsDead());
    const std::vector<std::string> kills = EventLines("kill");
    ASSERT_EQ(kills.size(), 1u) << "a corpse in the beam is not killed again";
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Laser", "Death"}));
    EXPECT_NE(kills[0].find("\"victim\":\"Victim\",\"by\":\"trap\""), std::string::npos);
}

// The blade's local x is compared before and after the pause, so a saw that jumped back to its
// start would be noticed.
TEST_F(TrapTest, ASawStoppedMidRunResumesFromItsSpotTowardPointB) {
    auto* saw = Place<game::Saw>("StageObjects/Saw", {0, 0, 0});
    saw->Turn(true);
    EXPECT_EQ(saw->Direction(), 1);
    Seconds(0.5f);
    saw->Turn(false);
    const float stopped = saw->Blade()->localPosition().x;
    EXPECT_GT(stopped, -1.5f);
    Seconds(1);
    EXPECT_FLOAT_EQ(saw->Blade()->localPosition().x, stopped);
    saw->Turn(true);
    // Six frames are far fewer than the half second already travelled. A blade that had started
    // over would still be behind `stopped`.
    Frames(6);
    EXPECT_GT(saw->Blade()->localPosition().x, stopped);
    // Long enough to bring the blade to the end of its run; the small margin allows for float
    // rounding.
    Seconds(3);
    EXPECT_LE(saw->Blade()->localPosition().x, 1.5f + 1e-4f) << "edgeSize short of pointB";
}

TEST_F(TrapTest, ASawKillsTheImposterAndACrewMateThatWalkIntoIt) {
    auto* saw = Place<game::Saw>("StageObjects/Saw", {0, 0, 0});
    saw->Turn(true);
    game::Imposter* imposter = PlaceImposter({0, 4, 0});
    game::CrewMate* crewMate = PlaceCrewMate({4, 4, 0}, "Walker");
    Frames(2);
    // The blade is moving, so its position is read at the moment of placing. The crew mate goes
    // 0.3 to the side, so the two do not share one spot.
    imposter->transform()->set_position(saw->Blade()->position());
    crewMate->transform()->set_position(saw->Blade()->position() + Vector3(0.3f, 0, 0));
    Frames(3);
    EXPECT_TRUE(imposter->IsDead());
    EXPECT_TRUE(crewMate->IsDead());
    // The two deaths are logged under different names: the imposter's as imposter_died, the crew
    // mate's as kill. That is why each count is one.
    EXPECT_EQ(EventLines("imposter_died").size(), 1u);
    ASSERT_EQ(EventLines("kill").size(), 1u);
    EXPECT_NE(EventLines("kill")[0].find("\"by\":\"trap\""), std::string::npos);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Saw", "Death", "Saw", "Death"}));
}

// Each case gets its own level flow and imposter, so the reason read at the end cannot be left
// over from the case before.
TEST_F(TrapTest, TheTrapThatKillsTheImposterIsWhatItsFailedLevelGivesAsTheReason) {
    // Each trap at its own spot; `spring` puts the imposter in its way.
    auto* saw = Place<game::Saw>("StageObjects/Saw", {0, -6, 0});
    auto* laser = Place<game::LaserTrap>("StageObjects/Laser", {0, 6, 0});
    struct Case {
        const char* trap;
        std::function<void(game::Imposter&)> spring;
        game::FailReason reason;
        const char* line;
    };
    const Case cases[] = {
        {"saw",
         [&](game::Imposter& i) {
             // Turned on first, then the imposter is put where the blade is now. The laser case
             // goes the other way round: the imposter already stands in the beam's path when it
             // comes on.
             saw->Turn(true);
             i.transform()->set_position(saw->Blade()->position());
         },
         game::FailReason::Saw, "A saw got you"},
        {"laser",
         [&](game::Imposter& i) {
             i.transform()->set_position({1, 6, 0});
             laser->Turn(true);
         },
         game::FailReason::Laser, "The laser got you"},
    };
    for (const Case& c : cases) {
        // Both traps go off before the new imposter arrives, so the one that `spring` turns on is
        // the one that can kill it.
        saw->Turn(false);
        laser->Turn(false);
        // The name is static and outlives this object, so it is changed just while the component
        // is created and then set back.
        game::GlobalController::StartSceneName = "Splash";  // a level flow of its own
        auto* flow = platform::Scenes::Active()
                         .CreateObject("Flow")
                         ->AddComponent<game::StageController3D>();
        game::GlobalController::StartSceneName = "Game3D";
        game::Imposter* imposter = PlaceImposter({-3, 0, 0});
        Frames(2);
        c.spring(*imposter);
        Frames(5);
        // Stops the test here if the trap missed, since the fail reason would then say nothing
        // about it.
        ASSERT_TRUE(imposter->IsDead()) << c.trap;
        EXPECT_EQ(flow->GetFailReason(), c.reason) << c.trap;
        EXPECT_STREQ(game::FailReasonLine(flow->GetFailReason()), c.line) << c.trap;
        // Takes the corpse out of play before the next case places a fresh imposter.
        imposter->gameObject()->SetActive(false);
    }
}

// Each visit lasts three frames but gives one beep, so the sound marks the entry and does not
// repeat while the imposter stays in sight.
TEST_F(TrapTest, ACameraBeepsEachTimeTheImposterWalksIntoItsSightWhileOn) {
    auto* camera = Place<game::Trap>("StageObjects/Camera", {0, 0, 0});
    camera->Turn(true);
    game::Imposter* imposter = PlaceImposter({6, 0, 0});
    Frames(2);
    for (int visit = 0; visit < 2; ++visit) {
        imposter->transform()->set_position({0, -2.6f, 0});  // the sight zone's middle
        Frames(3);
        imposter->transform()->set_position({6, 0, 0});
        Frames(3);
    }
    // A third visit with the camera off must leave the count at two.
    camera->Turn(false);
    imposter->transform()->set_position({0, -2.6f, 0});
    Frames(3);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"Beep", "Beep"})) << "not while off";
}

}  // namespace
