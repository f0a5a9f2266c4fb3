#pragma once
#include <fstream>
#include <string>
#include <vector>

#include "game/characters/crew_mate.h"
#include "game/flow/global_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "platform/core/engine.h"
#include "platform/core/event_log.h"
#include "platform/core/scene.h"
#include "platform/scene/scene_loader.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_world_fixture.h"

// A game scene's stage flow (loader, screens, flow controller) playing a stage given as text,
// with the shipped crewmate template and the event stream written to the test's folder.
class CrewWorldTest : public GameWorldTest {
protected:
    void SetUp() override {
        GameWorldTest::SetUp();
        game::GlobalController::StartSceneName = "Splash";  // as if the run began there
        eventsFile = (dataFolder / "events.jsonl").string();
        ASSERT_TRUE(platform::EventLog::Open(eventsFile));
    }
    void TearDown() override {
        game::LevelController::StageOverride = nullptr;
        game::GlobalController::StartSceneName = "Game3D";
        GameWorldTest::TearDown();
    }

    // Plays `stage` (a template's text whose root is the stage) up to the home screen. The
    // level controller's coin template is a plain object named "Coin".
    game::StageController3D* StartStage(const std::string& stage, float alarmDuration = 3) {
        platform::GameObject* holder = platform::Scenes::Templates().CreateObject("Holder");
        holder->SetActive(false);
        platform::LoadResult r = platform::SceneLoader::LoadText(
            stage, "crew_stage.json", platform::Scenes::Templates(), holder->transform());
        EXPECT_TRUE(r.ok()) << r.error;
        if (!r.ok()) return nullptr;
        game::LevelController::StageOverride = r.roots.at(0);
        const std::string scene = R"({ "objects": [
          { "id": 1, "name": "LevelController", "components": [ { "type": "LevelController",
            "fields": { "LootPrefabs": [ { "ref": 4 } ] } } ] },
          { "id": 4, "name": "Coin", "transform": { "position": [0, 0, -50] } },
          { "id": 3, "name": "GameUI", "components": [ { "type": "GameUIController" } ] },
          { "id": 2, "name": "Stage", "components": [ { "type": "StageController3D",
            "fields": { "levelController": { "ref": 1, "component": "LevelController" },
                        "gameUI": { "ref": 3, "component": "GameUIController" },
                        "alarmDuration": )" +
                                  std::to_string(alarmDuration) + R"( } } ] } ] })";
        r = platform::SceneLoader::LoadText(scene, "crew.scene.json", platform::Scenes::Active());
        EXPECT_TRUE(r.ok()) << r.error;
        Seconds(1.1f);
        return game::StageController3D::Instance();
    }

    game::CrewMate* Crew(const std::string& name) const {
        platform::GameObject* go = platform::FindGameObject(name);
        return go ? go->GetComponent<game::CrewMate>() : nullptr;
    }

    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // The event lines named `name`, in order.
    std::vector<std::string> Events(const std::string& name) const {
        return EventsNamed(ReadLines(eventsFile), name);
    }

    std::string eventsFile;
};

// A crewmate nested from the shipped template at a place and facing, with extra overrides of
// its CrewMate fields (JSON members, comma first).
inline std::string CrewMateAt(int id, const std::string& name, float x, float y, float heading,
                              const std::string& crewFields = "") {
    return R"({ "id": )" + std::to_string(id) + R"(, "name": ")" + name +
           R"(", "parent": 1, "prefab": "Characters/CrewMate", "overrides": {
             "transform": { "position": [)" +
           std::to_string(x) + ", " + std::to_string(y) + R"(, 0], "euler": [0, 0, )" +
           std::to_string(heading) + R"(] }, "CrewMate": { "Type": "CrewMate" )" + crewFields +
           " } } }";
}

// A stage root with a floor and a navigation surface, listing the crewmates by id.
inline std::string StageWith(const std::vector<int>& crewIds, const std::string& objects) {
    std::string list;
    for (int id : crewIds)
        list +=
            (list.empty() ? "" : ", ") + std::string(R"({ "ref": )") + std::to_string(id) + " }";
    return R"({ "objects": [
      { "id": 1, "name": "Level_1", "components": [ { "type": "NavMeshSurface" },
        { "type": "SingleStageController", "fields": { "CrewMates": [ )" +
           list + R"( ] } } ] },
      { "id": 2, "name": "Floor", "tag": "Ground", "layer": "Ground", "parent": 1,
        "transform": { "position": [0, 0, 0.1], "scale": [30, 30, 0.2] },
        "components": [ { "type": "BoxCollider" } ] },
      )" + objects +
           " ] }";
}
