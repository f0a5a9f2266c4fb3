#include "flow_fixture.h"
#include "game/flow/single_stage_controller.h"
#include "game/ui/game_ui_controller.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/ui/image.h"

using namespace game;
using platform::Ref;

TEST_F(StageFlowTest, TheLevelLoadsThenSetsUpAndShowsHome) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->CurrentStage, StageScreen::Home);
    EXPECT_EQ(stage->currentLevel, 1);  // no saved data: level 1
    SingleStageController* level = stage->Stage();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TotalGoalsCount(), 2);
    EXPECT_EQ(level->TotalCharactersCount(), 1);
    ASSERT_EQ(level->listTransformCharacters.size(), 1u);
    EXPECT_EQ(level->listTransformCharacters[0].Position, platform::Vector3(0, -2, 0));
    // No floor list: the child named Floor is the floor, and it is ground now.
    ASSERT_EQ(level->FloorRenderers.size(), 1u);
    EXPECT_EQ(level->FloorRenderers[0]->gameObject()->tag, "Ground");
    std::vector<std::string> loaded = EventsNamed(Events(), "level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_NE(loaded[0].find("\"level\":1,\"template\":1"), std::string::npos) << loaded[0];
}

TEST_F(StageFlowTest, TheLastGoalEndsTheLevelOnceWhateverElseEndsItInTheSameFrame) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene();
    stage->StartLevel();
    stage->Alarm();
    stage->UpdateKills();
    EXPECT_FALSE(stage->IsOver);
    // The last kill, the alarm running out and the imposter's death, all in one frame.
    stage->UpdateKills();
    stage->End();
    Seconds(1.5f);  // the alarm's countdown would have ended by now
    EXPECT_TRUE(stage->IsOver);
    EXPECT_TRUE(stage->IsLevelCompleted());
    EXPECT_EQ(GlobalController::LossTimes, 0);
    std::vector<std::string> ended = EventsNamed(Events(), "level_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(ended[0].find("\"completed\":true,\"level\":1,\"template\":1,\"kills\":2"),
              std::string::npos)
        << ended[0];
    EXPECT_EQ(
        EventsNamed(Events(), "goal").back().find("{\"event\":\"goal\",\"count\":2,\"total\":2"),
        0u);
    Seconds(2);
    EXPECT_EQ(stage->CurrentStage, StageScreen::Complete);
}

// A crewmate walking into a saw after the imposter died is no goal of the failed level.
TEST_F(StageFlowTest, NoGoalCountsOnceTheLevelHasEnded) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene();
    stage->StartLevel();
    stage->End();  // failed
    stage->UpdateKills();
    stage->UpdateKills();
    Seconds(1.5f);
    EXPECT_EQ(stage->numKills, 0);
    EXPECT_FALSE(stage->IsLevelCompleted());
    EXPECT_TRUE(EventsNamed(Events(), "goal").empty());
    EXPECT_EQ(EventsNamed(Events(), "level_ended").size(), 1u);
}

TEST_F(StageFlowTest, TheAlarmIsCancelledOnlyWhenEveryCallerIsDead) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene();
    stage->StartLevel();
    stage->Alarm();  // two crewmates answer the emergency
    stage->Alarm();
    EXPECT_TRUE(stage->AlarmOn);
    EXPECT_EQ(stage->AlarmCalls(), 2);
    stage->MuteAlarm();  // one of them dies: the countdown goes on
    EXPECT_TRUE(stage->AlarmOn);
    Seconds(0.5f);
    stage->MuteAlarm();  // the other one too, before the second is up
    EXPECT_FALSE(stage->AlarmOn);
    Seconds(1);
    EXPECT_FALSE(stage->IsOver);  // the cancelled countdown ended nothing
    EXPECT_EQ(EventsNamed(Events(), "alarm_started").size(), 1u);
    EXPECT_EQ(EventsNamed(Events(), "alarm_cancelled").size(), 1u);

    // A new alarm that nobody silences fails the level when it runs out.
    stage->Alarm();
    Seconds(0.9f);
    EXPECT_FALSE(stage->IsOver);
    Seconds(0.2f);
    EXPECT_TRUE(stage->IsOver);
    EXPECT_FALSE(stage->IsLevelCompleted());
    EXPECT_EQ(GlobalController::LossTimes, 1);
    // Calls after the end only count.
    stage->Alarm();
    EXPECT_EQ(stage->AlarmCalls(), 2);
    EXPECT_FALSE(stage->AlarmOn);
    EXPECT_EQ(EventsNamed(Events(), "alarm_started").size(), 2u);
}

// The hand stays over the first crewmate as it walks, so a tap on the hand is a tap on it.
TEST_F(StageFlowTest, ATutorialHandRidesOnTheFirstCrewmateUntilItIsHiddenForGood) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene(R"(, "firstTutDelay": 0.5)");
    Ref<platform::GameObject> hand = platform::Scenes::Active().CreateObject("TapTut");
    GameUIController::Instance()->tapTut = hand.get();
    hand->SetActive(false);
    stage->StartLevel();
    Seconds(0.6f);
    ASSERT_TRUE(hand->activeSelf());
    EXPECT_EQ(hand->transform()->position(), platform::Vector3(2, 2, -5));
    platform::Transform* crewMate = stage->Stage()->CrewMates[0]->transform();
    crewMate->set_position({3, -1, 0});
    Seconds(0.1f);
    EXPECT_EQ(hand->transform()->position(), platform::Vector3(3, -1, -5));
    stage->HideTut();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(platform::Prefs::GetInt("TutFinish"), 1);
    crewMate->set_position({0, 0, 0});
    Seconds(0.1f);
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_EQ(hand->transform()->position(), platform::Vector3(3, -1, -5));
}

TEST_F(StageFlowTest, RestartReloadsTheSceneOnceTheCoverIsIn) {
    UseStage(kTwoCrewStage);
    StageController3D* stage = StartScene();
    GameUIController* ui = GameUIController::Instance();
    ui->cover = platform::Scenes::Active().CreateObject("Cover")->AddComponent<platform::Image>();
    stage->StartLevel();
    stage->End();  // failed
    Seconds(1.2f);
    stage->Restart();
    EXPECT_EQ(GlobalController::ReplayingLevel, stage->mapIndex);
    std::vector<std::string> loads;
    int listener = platform::SceneManager::AddSceneLoadedListener(
        [&](const std::string& name, bool) { loads.push_back(name); });
    Seconds(0.1f);
    EXPECT_TRUE(loads.empty());  // the cover is still fading in
    Seconds(0.15f);
    EXPECT_EQ(loads, std::vector<std::string>{platform::Scenes::Active().name});
    platform::SceneManager::RemoveSceneLoadedListener(listener);
}

TEST(StageLayoutTest, ManholesLinkByIndexAndSwitchedTrapsAreNotFree) {
    // Three manholes of index 1 and one of index 2.
    std::vector<std::vector<size_t>> links = PortalLinks({1, 1, 2, 1});
    EXPECT_EQ(links, (std::vector<std::vector<size_t>>{{1, 3}, {0, 3}, {}, {0, 1}}));
    EXPECT_EQ(PortalLinks({std::nullopt, std::nullopt})[0].size(), 0u);
    // Traps 0 and 2 follow switch 4; trap 1 matches no switch; trap 3 has no index.
    EXPECT_EQ(FreeTrapIndices({4, 7, 4, std::nullopt}, {4, 5}), (std::vector<size_t>{1, 3}));
}

TEST(StageLayoutTest, LevelsBeyondTheReleasedOnesDrawFromTheShippedRange) {
    platform::Random::InitState(5);
    struct Case {
        int limit, low, high;
    };
    // 50 as the stage flow describes it; fewer templates keep the draw inside what exists.
    for (Case c :
         {Case{50, 21, 40}, Case{30, 1, 20}, Case{12, 1, 2}, Case{3, 1, 3}, Case{1, 1, 1}}) {
        int seenLow = 1000, seenHigh = -1;
        for (int i = 0; i < 400; ++i) {
            int t = FallbackTemplate(c.limit);
            seenLow = std::min(seenLow, t);
            seenHigh = std::max(seenHigh, t);
        }
        EXPECT_EQ(seenLow, c.low) << c.limit;
        EXPECT_EQ(seenHigh, c.high) << c.limit;
    }
    EXPECT_EQ(LevelNumberOfName("Level_3"), 3);
    EXPECT_EQ(LevelNumberOfName("Level_3b"), std::nullopt);
    EXPECT_EQ(LevelNumberOfName("Stage"), std::nullopt);
}

TEST_F(StageFlowTest, SteppingTheLevelWrapsAndReplacesTheStageInPlace) {
    StageController3D* stage = StartScene();  // the shipped templates, level 1
    ASSERT_EQ(stage->Stage()->gameObject()->name, "Level_1");
    EXPECT_EQ(stage->SetLevelUpDown(-1), 3);  // below 1 wraps to the last released level
    Seconds(0.6f);
    ASSERT_TRUE(stage->Stage());
    EXPECT_EQ(stage->Stage()->gameObject()->name, "Level_3");
    EXPECT_EQ(stage->currentLevel, 3);
    EXPECT_EQ(stage->CurrentState, State::Idle);
    EXPECT_EQ(stage->SetLevelUpDown(1), 1);  // above the last wraps to 1
    EXPECT_EQ(EventsNamed(Events(), "level_loaded").size(), 3u);
}
