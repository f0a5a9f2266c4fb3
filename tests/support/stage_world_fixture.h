/*
 * Gives a test one loaded scene to fill with copies of shipped templates, and the events logged
 * meanwhile to read back by name. SetUp needs the base class first, because the event file lies in
 * the data folder made there, and opens the log before the scene loads so that events from loading
 * are written as well. The Place methods hang their copies under `stage`, so they work only after
 * SetUp has found it.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game/characters/crew_mate.h"
#include "game/characters/imposter.h"
#include "platform/core/event_log.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_manager.h"
#include "tests/support/event_lines.h"
#include "tests/support/game_world_fixture.h"

// A game world on one test scene whose object "Stage" takes the shipped templates a test places
// on it, with the run's event lines written to the data folder.
class StageWorldTest : public GameWorldTest {
protected:
    StageWorldTest(std::string scene, std::vector<std::string> assetFolders)
        : GameWorldTest(std::move(assetFolders)), scene_(std::move(scene)) {}

    void SetUp() override {
        GameWorldTest::SetUp();
        eventsFile = dataFolder / "events.jsonl";
        ASSERT_TRUE(platform::EventLog::Open(eventsFile.string()));
        platform::SceneManager::LoadScene(scene_);
        stage = platform::FindGameObject("Stage");
        ASSERT_TRUE(stage);
    }
    void TearDown() override {
        // The log is closed before the base class deletes the folder its file is in.
        platform::EventLog::Close();
        GameWorldTest::TearDown();
    }

    template <class T>
    T* Place(const std::string& templatePath, platform::Vector3 at, const std::string& name = "") {
        auto* original = platform::Resources::Load<platform::GameObject>(templatePath);
        EXPECT_TRUE(original) << templatePath;
        if (!original) return nullptr;
        platform::GameObject* copy = platform::Instantiate(original, stage->transform());
        copy->transform()->set_position(at);
        // Activated only after the copy has its position, so a template saved inactive first wakes
        // where the test wants it.
        copy->SetActive(true);
        if (!name.empty()) copy->name = name;
        return copy->GetComponent<T>();
    }

    // The imposter set up as the stage does it: facing heading 181, toward -Y.
    game::Imposter* PlaceImposter(platform::Vector3 at = {}) {
        auto* imposter = Place<game::Imposter>("Characters/Imposter", at);
        imposter->SetUp({}, game::State::Idle, game::CharacterAnimationState::IdleKnife, 1);
        imposter->ResetStates();
        return imposter;
    }

    game::CrewMate* PlaceCrewMate(platform::Vector3 at, const std::string& name) {
        auto* crewMate = Place<game::CrewMate>("Characters/CrewMate", at, name);
        crewMate->SetUp({}, game::State::Idle, game::CharacterAnimationState::Idle, 1);
        return crewMate;
    }

    // Adding 0.5 rounds to the nearest frame at 60 a second: 0.33 s gives 19.8 + 0.5, cut to 20
    // frames.
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    std::vector<std::string> EventLines(const std::string& name) const {
        return EventsNamed(ReadLines(eventsFile), name);
    }

    platform::GameObject* stage = nullptr;
    std::filesystem::path eventsFile;

private:
    std::string scene_;
};
