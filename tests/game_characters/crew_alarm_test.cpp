// The road of an alarm: a corpse in a cone, the freak-out, every crewmate's emergency call and
// the countdown, cancelled when every caller dies and failing the level otherwise.
#include "crew_world.h"
#include "game/characters/victims.h"
#include "game/scenery/camera_controller.h"

using game::CrewMate;
using game::StageController3D;

namespace {

// The watcher looks along +Y at the victim 3 units ahead; the third crewmate stands far off,
// facing away, on a route of its own. The victim's death makes no sound, so only the watcher's
// cone can start the alarm.
std::string AlarmStage() {
    // The ids listed here must match those given to CrewMateAt, because the stage root refers to
    // its crewmates by id. Ids 1 and 2 belong to the root and the floor. Heading 0 faces +Y and
    // 180 faces -Y, so the victim looks back at the watcher.
    return StageWith({10, 11, 12},
                     CrewMateAt(10, "Watcher", 0, -3, 0) + ",\n" +
                         CrewMateAt(11, "Victim", 0, 0, 180, R"(, "deathSoundSphere": null)") +
                         ",\n" + CrewMateAt(12, "Far", 10, -10, 180));
}

class CrewAlarmTest : public CrewWorldTest {
protected:
    // Play starts, the victim is struck down, and the watcher's next checks see its corpse.
    StageController3D* StrikeInFrontOfTheWatcher() {
        StageController3D* stage = StartStage(AlarmStage());
        // A fatal gtest assertion needs a function returning void, so a failed start is passed on
        // as null and each test asserts on the result.
        if (!stage) return nullptr;
        stage->StartLevel();
        Seconds(0.1f);
        game::Kill(Crew("Victim"), "imposter");
        // At 60 frames a second this is 18 frames, so when a test takes over, up to 0.3 s of the 3
        // s countdown may already be spent.
        Seconds(0.3f);
        return stage;
    }
};

TEST_F(CrewAlarmTest, ACorpseSeenRaisesTheAlarmAndEveryLivingCrewmateAnswers) {
    StageController3D* stage = StrikeInFrontOfTheWatcher();
    ASSERT_TRUE(stage);
    CrewMate* watcher = Crew("Watcher");
    CrewMate* far = Crew("Far");
    EXPECT_TRUE(watcher->IsScared());
    EXPECT_TRUE(watcher->IsOnAlarm());
    EXPECT_TRUE(far->IsOnAlarm());
    EXPECT_EQ(far->CurrentState, game::State::Run) << "running to the corpse";
    EXPECT_TRUE(stage->AlarmOn);
    EXPECT_EQ(stage->AlarmCalls(), 2) << "the two living crewmates, each once";

    auto seen = Events("seen");
    ASSERT_EQ(seen.size(), 1u) << "a lasting sighting is told once";
    EXPECT_NE(seen[0].find(R"("by":"Watcher","what":"corpse")"), std::string::npos) << seen[0];
    // The order matters: the crewmate that saw the corpse calls first and the far one answers. The
    // size is asserted before indexing, since a mere EXPECT would go on to read past the end.
    auto calls = Events("emergency");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_NE(calls[0].find(R"("by":"Watcher")"), std::string::npos);
    EXPECT_NE(calls[1].find(R"("by":"Far")"), std::string::npos);
    EXPECT_EQ(Events("alarm_started").size(), 1u);

    // At most 2.3 s of the 3 s countdown have passed after this, so the level is still running
    // when the cone is checked.
    Seconds(2);  // running all the way there, the far crewmate's cone meets nothing new
    EXPECT_FALSE(far->IsScared()) << "it has not seen the corpse from over there yet";
}

TEST_F(CrewAlarmTest, KillingEveryCallerCancelsTheAlarm) {
    StageController3D* stage = StrikeInFrontOfTheWatcher();
    ASSERT_TRUE(stage);
    game::Kill(Crew("Watcher"), "imposter");
    EXPECT_TRUE(stage->AlarmOn) << "the far caller is alive";
    Seconds(1);
    game::Kill(Crew("Far"), "imposter");
    // No frame runs between the kill and this check, so the cancellation has to happen within the
    // Kill call itself.
    EXPECT_FALSE(stage->AlarmOn);
    EXPECT_EQ(Events("alarm_cancelled").size(), 1u);
    // Longer than what is left of the countdown, so a timer still running after the cancellation
    // would fail the level here. With all three crewmates dead, it ends completed instead.
    Seconds(3);
    auto ended = Events("level_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find(R"("completed":true)"), std::string::npos) << ended[0];
    EXPECT_EQ(Events("kill").size(), 3u);
}

TEST_F(CrewAlarmTest, TheViewGoesToTheFirstCallerAndBackToTheImposterOnceTheAlarmIsCancelled) {
    // The camera is set on the player before the stage starts, so a later change of Follow can
    // only come from play.
    platform::GameObject* rig = platform::Scenes::Active().CreateObject("Rig");
    auto* camera = rig->AddComponent<game::CameraController>();
    camera->virtualCam = rig->AddComponent<game::FollowCamera>();
    platform::Transform* player = platform::Scenes::Active().CreateObject("Player")->transform();
    camera->SetPlayer(player);
    camera->SetTarget(player);
    StageController3D* stage = StrikeInFrontOfTheWatcher();
    ASSERT_TRUE(stage);
    EXPECT_EQ(camera->virtualCam->Follow.get(), Crew("Watcher")->transform());
    EXPECT_EQ(camera->virtualCam->AlsoShow.get(), player) << "framed with the caller";
    game::Kill(Crew("Watcher"), "imposter");
    game::Kill(Crew("Far"), "imposter");
    ASSERT_EQ(Events("alarm_cancelled").size(), 1u);
    // Again no frame has run since the last kill, so the view returns as part of the cancellation.
    EXPECT_EQ(camera->virtualCam->Follow.get(), player) << "not left on the dead caller";
    EXPECT_EQ(camera->virtualCam->AlsoShow.get(), nullptr);
}

TEST_F(CrewAlarmTest, AnAlarmNobodySilencesFailsTheLevel) {
    StageController3D* stage = StrikeInFrontOfTheWatcher();
    ASSERT_TRUE(stage);
    game::Kill(Crew("Watcher"), "imposter");  // one caller of two
    // Strike to here is 0.3 + 2.6 = 2.9 s, just short of the 3 s countdown even if the alarm began
    // at once.
    Seconds(2.6f);
    EXPECT_FALSE(stage->IsOver);
    // Now 3.4 s from the strike. The alarm began at most 0.3 s after it, so at least 3.1 s of
    // countdown have run.
    Seconds(0.5f);
    auto ended = Events("level_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find(R"("completed":false)"), std::string::npos) << ended[0];
    EXPECT_EQ(stage->GetFailReason(), game::FailReason::TimeUp) << "nobody saw the imposter";
}

TEST_F(CrewAlarmTest, TheImposterSeenWithoutAnAlarmChangesNothing) {
    // A bare tagged object with a trigger collider, placed 3 units ahead of the watcher. It is
    // left out of the crewmate list, which holds only id 10.
    const std::string imposter = R"({ "id": 20, "name": "Imposter", "tag": "Imposter",
        "layer": "Ground", "parent": 1, "transform": { "position": [0, 0, 0] },
        "components": [ { "type": "Rigidbody", "fields": { "isKinematic": true } },
                        { "type": "SphereCollider", "fields": { "isTrigger": true } } ] })";
    StageController3D* stage =
        StartStage(StageWith({10}, CrewMateAt(10, "Watcher", 0, -3, 0) + ",\n" + imposter));
    ASSERT_TRUE(stage);
    stage->StartLevel();
    Seconds(1);
    EXPECT_FALSE(Crew("Watcher")->IsScared());
    EXPECT_FALSE(stage->AlarmOn);
    auto seen = Events("seen");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find(R"("what":"imposter")"), std::string::npos);

    // Raised by hand, as there is no corpse here to start it.
    stage->Alarm();  // now the same sight frightens it
    Seconds(0.3f);
    EXPECT_TRUE(Crew("Watcher")->IsScared());
    // With the 0.3 s above this makes 3.3 s, past the countdown. The sighting decides the reason:
    // Seen, where an alarm that merely runs out gives TimeUp.
    Seconds(3);
    ASSERT_TRUE(stage->IsOver);
    EXPECT_EQ(stage->GetFailReason(), game::FailReason::Seen) << "seen while the alarm ran";
}

TEST_F(CrewAlarmTest, AnEmergencyEndsARouteForGood) {
    // Two waypoints along x = 8, the first where the walker starts. The walker's
    // pathMakerController field refers to this object by id 20.
    const std::string route = R"({ "id": 20, "name": "Route", "parent": 1, "components": [
        { "type": "PathMakerController",
          "fields": { "WayPoints": [[8, -8, -0.1], [8, -2, -0.1]] } } ] })";
    StageController3D* stage = StartStage(StageWith(
        {10, 11, 12}, CrewMateAt(10, "Watcher", 0, -3, 0) + ",\n" +
                          CrewMateAt(11, "Victim", 0, 0, 180, R"(, "deathSoundSphere": null)") +
                          ",\n" + route + ",\n" +
                          CrewMateAt(12, "Walker", 8, -8, 0,
                                     R"(, "pathMakerController": { "ref": 20,
                                           "component": "PathMakerController" })")));
    ASSERT_TRUE(stage);
    stage->StartLevel();
    Seconds(0.5f);
    CrewMate* walker = Crew("Walker");
    platform::GameObject* routeObject = platform::FindGameObject("Route");
    ASSERT_TRUE(routeObject);
    // Without this the later checks would prove nothing, as a walker that never took its route
    // could not drop it.
    EXPECT_EQ(walker->CurrentState, game::State::MoveByPath);
    game::Kill(Crew("Victim"), "imposter");
    Seconds(0.3f);
    ASSERT_TRUE(walker->IsOnAlarm());
    EXPECT_FALSE(walker->wayPoints) << "the route is dropped";
    EXPECT_FALSE(routeObject->activeSelf());
    // The walker is still a living caller, so this death does not cancel the alarm.
    game::Kill(Crew("Watcher"), "imposter");
    // 0.3 + 2.5 = 2.8 s since the strike, so the countdown has not yet ended the level.
    Seconds(2.5f);
    const platform::Vector3 p = walker->transform()->position();
    // The corpse lies at the origin. The route's nearest point to it, (8, -2), is about 8.2 units
    // away, so a distance under 6 cannot be reached by walking the route.
    EXPECT_LT(platform::Vector2(p.x, p.y).magnitude(), 6.0f) << "it ran toward the corpse";
    EXPECT_NE(walker->CurrentState, game::State::MoveByPath) << "and never back to its route";
    EXPECT_FALSE(walker->wayPoints);
}

}  // namespace
