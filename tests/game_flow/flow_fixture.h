#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/type_setup.h"
#include "game/economy/pref_keys.h"
#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/tween/tweens.h"
#include "tests/support/event_lines.h"
#include "tests/support/test_folder.h"

// ctest runs each test in its own process at the same time: one empty folder each.
inline std::filesystem::path FreshFlowFolder() {
    return FreshTestFolder("ss_flow_test_");
}

// The events named `name` of an event file, parsed.
inline std::vector<nlohmann::json> ParsedEvents(const std::string& file, const std::string& name) {
    std::vector<nlohmann::json> out;
    for (const std::string& line : EventsNamed(ReadLines(file), name))
        out.push_back(nlohmann::json::parse(line));
    return out;
}

// The saved game record of the data folder of a finished run.
inline nlohmann::json SavedGameData(const std::string& dataDir) {
    platform::Prefs::Open(dataDir);
    nlohmann::json data =
        nlohmann::json::parse(platform::Prefs::GetString(game::PrefKeys::DataName, "{}"));
    platform::Prefs::Close();
    return data;
}

// A game scene without the splash scene's controllers: a stage flow, its loader and a bare
// screen controller, playing a small stage of one imposter and two crewmates.
class StageFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        app::RegisterAllTypes();
        platform::Physics::EnsureSettingsLoaded();
        platform::Tweens::Init(64);
        folder = FreshFlowFolder();
        events = folder / "events.jsonl";
        ASSERT_TRUE(platform::EventLog::Open(events.string()));
        platform::Prefs::Open(folder.string());
        game::GlobalController::StartSceneName = "Splash";
        game::GlobalController::LossTimes = 0;
        game::GlobalController::ReplayingLevel = 0;
    }
    void TearDown() override {
        game::LevelController::StageOverride = nullptr;
        platform::EventLog::Close();
        platform::Scenes::ResetAll();
        platform::Prefs::Close();
        platform::Resources::UnloadAll();
        platform::SceneManager::Reset();
        platform::Tweens::Reset();
        platform::Engine::Reset();
        game::GlobalController::StartSceneName = "Game3D";
        std::filesystem::remove_all(folder);
    }

    // The stage every level plays, made from text in the template scene.
    void UseStage(const std::string& text) {
        platform::GameObject* holder = platform::Scenes::Templates().CreateObject("Holder");
        holder->SetActive(false);
        platform::LoadResult r = platform::SceneLoader::LoadText(
            text, "fixture_stage.json", platform::Scenes::Templates(), holder->transform());
        ASSERT_TRUE(r.ok()) << r.error;
        game::LevelController::StageOverride = r.roots.at(0);
    }

    // Loads the game objects and runs frames until the home screen is up.
    game::StageController3D* StartScene(const std::string& stageFields = "") {
        const std::string scene = R"({ "objects": [
          { "id": 1, "name": "LevelController", "components": [ { "type": "LevelController" } ] },
          { "id": 3, "name": "GameUI", "components": [ { "type": "GameUIController" } ] },
          { "id": 2, "name": "Stage", "components": [ { "type": "StageController3D",
            "fields": { "levelController": { "ref": 1, "component": "LevelController" },
                        "gameUI": { "ref": 3, "component": "GameUIController" },
                        "releaseLevelsCount": 3, "alarmDuration": 1 )" +
                                  stageFields + R"( } } ] } ] })";
        platform::LoadResult r = platform::SceneLoader::LoadText(scene, "fixture.scene.json",
                                                                 platform::Scenes::Active());
        EXPECT_TRUE(r.ok()) << r.error;
        Seconds(1.1f);
        return game::StageController3D::Instance();
    }

    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i)
            platform::Engine::Frame(1.0f / 60);
    }
    std::vector<std::string> Events() const { return ReadLines(events); }

    std::filesystem::path folder, events;
};

// One imposter and two crewmates standing on a floor: two goals.
inline const char* kTwoCrewStage = R"({ "objects": [
  { "id": 1, "name": "Level_9", "components": [ { "type": "SingleStageController", "fields": {
      "Imposters": [ { "ref": 3 } ], "CrewMates": [ { "ref": 4 }, { "ref": 5 } ] } } ] },
  { "id": 2, "name": "Floor", "parent": 1, "transform": { "scale": [8, 8, 0.2] },
    "components": [ { "type": "MeshRenderer" } ] },
  { "id": 3, "name": "Imposter", "parent": 1, "transform": { "position": [0, -2, 0] } },
  { "id": 4, "name": "CrewMateA", "parent": 1, "transform": { "position": [2, 2, 0] } },
  { "id": 5, "name": "CrewMateB", "parent": 1, "transform": { "position": [-2, 2, 0] } } ] })";
