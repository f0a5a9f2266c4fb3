#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "game/economy/pref_keys.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "whole_game_fixture.h"

using namespace game;

namespace {

// Whole runs through the level flow, from the home screen on.
class SpineTest : public WholeGameTest {
protected:
    // Plays as the crewmates' deaths will once they can die: every half second in game one
    // goal is counted through the stage flow; on the result screen the player goes on.
    static std::function<void()> Player() {
        return [next = 0.0f, movedOn = false]() mutable {
            StageController3D* stage = StageController3D::Instance();
            if (!stage) return;
            float now = platform::Time::time();
            if (stage->CurrentStage == StageScreen::InGame && !stage->IsOver && now >= next) {
                if (next > 0) stage->UpdateKills();
                next = now + 0.5f;
            }
            if (stage->CurrentStage == StageScreen::Complete && !movedOn) {
                movedOn = true;
                stage->NextLevel();
            }
        };
    }
};

}  // namespace

TEST_F(SpineTest, AFreshPlayerWinsLevelOneAndTheGameMovesOnToLevelTwo) {
    options.seconds = 7;
    ASSERT_EQ(app::RunGame(options, Player()), 0);
    std::vector<std::string> lines = ReadLines(options.eventsFile);
    std::vector<std::string> order;
    for (const std::string& l : lines) {
        nlohmann::json e = nlohmann::json::parse(l);
        std::string name = e["event"];
        if (name == "screen") name += ":" + e["name"].get<std::string>();
        if (name == "level_loaded") name += ":" + std::to_string(e["level"].get<int>());
        if (name == "ad")
            name += ":" + e["kind"].get<std::string>() + ":" + e["outcome"].get<std::string>();
        if (name == "analytics" || name == "sound" || name == "music")
            name += ":" + e[name == "analytics" ? "name" : "clip"].get<std::string>();
        order.push_back(name);
    }
    // The interstitial between the levels is too soon: the remote interval of 30 s counts from
    // the start of the run.
    EXPECT_EQ(order, (std::vector<std::string>{"scene_loaded",
                                               "scene_loaded",
                                               "level_loaded:1",
                                               "ad:rewarded:loaded",
                                               "ad:interstitial:loaded",
                                               "screen:home",
                                               "screen:in_game",
                                               "music:MusicStealth",
                                               "play_started",
                                               "goal",
                                               "goal",
                                               "analytics:level_complete_001",
                                               "analytics:playtime",
                                               "level_ended",
                                               "saved",
                                               "saved",
                                               "screen:result",
                                               "result",
                                               "sound:Win",
                                               "saved",
                                               "screen:cover",
                                               "ad:interstitial:too_soon",
                                               "scene_loaded",
                                               "level_loaded:2",
                                               "screen:home"}))
        << ::testing::PrintToString(lines);
    std::vector<std::string> ended = EventsNamed(lines, "level_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NE(
        ended[0].find("\"completed\":true,\"level\":1,\"template\":1,\"kills\":2,\"coins\":0"),
        std::string::npos);

    // The progress is on disk once the program is gone.
    platform::Prefs::Open(options.dataDir);
    nlohmann::json data =
        nlohmann::json::parse(platform::Prefs::GetString(PrefKeys::DataName, "{}"));
    platform::Prefs::Close();
    EXPECT_EQ(data["Level"], 2);
    EXPECT_EQ(data["Coin"], 0);

    // A second start of the program goes on from there.
    options.seconds = 1;
    options.scriptFile.clear();
    ASSERT_EQ(app::RunGame(options), 0);
    std::vector<std::string> loaded = EventsNamed(ReadLines(options.eventsFile), "level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].find("{\"event\":\"level_loaded\",\"level\":2,"), 0u) << loaded[0];
}

// A lost level is heard as a won one is: its result screen comes with the lose sound.
TEST_F(SpineTest, AFailedLevelShowsItsResultWithTheLoseSound) {
    options.seconds = 5;
    ASSERT_EQ(
        app::RunGame(options,
                     [] {
                         StageController3D* stage = StageController3D::Instance();
                         if (stage && stage->CurrentStage == StageScreen::InGame && !stage->IsOver)
                             stage->End();
                     }),
        0);
    std::vector<std::string> lines = ReadLines(options.eventsFile);
    std::vector<std::string> sounds = EventsNamed(lines, "sound");
    ASSERT_EQ(sounds.size(), 1u) << ::testing::PrintToString(lines);
    EXPECT_NE(sounds[0].find("\"clip\":\"Lose\""), std::string::npos) << sounds[0];
    std::vector<std::string> results = EventsNamed(lines, "result");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_NE(results[0].find("\"completed\":false"), std::string::npos) << results[0];
    GlobalController::LossTimes = 0;  // the loss outlives the run, as it does the scene
}

TEST_F(SpineTest, TheSameSeedAndScriptWriteTheSameEvents) {
    options.seconds = 7;
    ASSERT_EQ(app::RunGame(options, Player()), 0);
    std::vector<std::string> first = ReadLines(options.eventsFile);
    std::filesystem::remove_all(options.dataDir);
    ASSERT_EQ(app::RunGame(options, Player()), 0);
    EXPECT_EQ(ReadLines(options.eventsFile), first);
}

TEST_F(SpineTest, AStartAboveTheReleasedLevelsReplaysTheSameTemplateAfterRestart) {
    options.stageFile.clear();  // the shipped templates
    options.level = 1000;
    options.seconds = 4;
    bool restarted = false;
    ASSERT_EQ(
        app::RunGame(options,
                     [&] {
                         StageController3D* stage = StageController3D::Instance();
                         if (!stage || restarted || stage->CurrentStage != StageScreen::InGame)
                             return;
                         restarted = true;
                         stage->Restart();
                     }),
        0);
    std::vector<std::string> loaded = EventsNamed(ReadLines(options.eventsFile), "level_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    nlohmann::json first = nlohmann::json::parse(loaded[0]);
    nlohmann::json second = nlohmann::json::parse(loaded[1]);
    EXPECT_EQ(first["level"], 1000);  // shown: the saved level
    int played = first["template"];
    EXPECT_GE(played, 48 - 29);  // 29 to 10 below the 48 released
    EXPECT_LE(played, 48 - 10);
    EXPECT_EQ(second["template"], played);  // the same template again,
    EXPECT_EQ(second["level"], played);     // shown as its own number
}

TEST_F(SpineTest, OnlyATapOnTheTouchSurfaceStartsTheLevelAndOnlyOnce) {
    // The sound toggle (top right) is a control of its own; then the open floor, twice.
    std::ofstream(options.scriptFile) << "{\"at\": 2, \"tap\": [644, 1205]}\n"
                                         "{\"at\": 2.5, \"tap\": [360, 300]}\n"
                                         "{\"at\": 3, \"tap\": [360, 300]}\n";
    options.seconds = 3.5;
    ASSERT_EQ(app::RunGame(options), 0);
    std::vector<std::string> started = EventsNamed(ReadLines(options.eventsFile), "play_started");
    ASSERT_EQ(started.size(), 1u);
    double at = nlohmann::json::parse(started[0])["time"];
    EXPECT_GT(at, 2.4);
    EXPECT_LT(at, 2.6);
}
