#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "game/ui/game_ui_controller.h"
#include "game/ui/game_ui_types.h"
#include "game/ui/pop_up.h"
#include "platform/audio/audio_types.h"
#include "platform/core/event_log.h"
#include "platform/core/transform.h"
#include "platform/prefs/prefs.h"
#include "platform/render/render_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/tween/tweens.h"
#include "platform/ui/ui_types.h"
#include "tests/support/test_folder.h"
#include "tests/ui/ui_fixture.h"

// The game's UI template nested in a scene, as the game scene nests it, on a portrait screen
// with a fresh preference store.
class GameUiTest : public UiTest {
protected:
    static void SetUpTestSuite() {
        platform::RegisterUiTypes();
        platform::RegisterRenderTypes();
        platform::RegisterAudioTypes();
        game::RegisterGameUiTypes();
    }
    void SetUp() override {
        UiTest::SetUp();
        platform::Tweens::Init(200);
        folder = FreshTestFolder("ss_game_ui_");
        ASSERT_TRUE(platform::Prefs::Open(folder.string()));
    }
    void TearDown() override {
        game::GlobalController::ScreenRatio = 0;  // run-wide values a test may have set
        game::GlobalController::IsSoundOn = false;
        game::GlobalController::IsHapticOn = false;
        platform::Prefs::Close();
        std::filesystem::remove_all(folder);
        platform::Tweens::Reset();
        UiTest::TearDown();
    }

    // Sets the screen, loads the template and returns its controller.
    game::GameUIController* LoadUi(int width = 720, int height = 1280) {
        platform::Screen::SetResolution(width, height, false);
        platform::LoadResult r = platform::SceneLoader::LoadText(
            R"({"objects": [{"id": 1, "name": "GameUI", "prefab": "UI/GameUI"}]})",
            "ui_fixture.scene.json", platform::Scenes::Active());
        EXPECT_TRUE(r.ok()) << r.error;
        root = r.ok() ? r.roots.at(0) : nullptr;
        return game::GameUIController::Instance();
    }

    // The run-wide controllers of the splash scene: global settings, the shipped catalogue and a
    // fresh data store.
    static game::DataController* StartEconomy() {
        platform::GameObject* go = platform::Scenes::Active().CreateObject("DontDestroy");
        go->SetActive(false);
        go->AddComponent<game::GlobalController>();
        go->AddComponent<game::AssetController>();
        auto* data = go->AddComponent<game::DataController>();
        go->SetActive(true);
        return data;
    }
    static game::AssetController& Assets() { return *game::AssetController::Instance(); }

    // The object at a path below the template's root ("MainCanvas/HomeUI").
    platform::GameObject* Find(const std::string& path) const {
        platform::Transform* t = root->transform()->Find(path);
        EXPECT_TRUE(t) << path;
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    T* Get(const std::string& path) const {
        platform::GameObject* go = Find(path);
        return go ? go->GetComponent<T>() : nullptr;
    }

    static void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) Frame();
    }

    std::filesystem::path folder;
    platform::GameObject* root = nullptr;
};

// The UI over the run-wide controllers (the shipped catalogue, a fresh data store), with the
// event stream written to the test's folder.
class EconomyUiTest : public GameUiTest {
protected:
    void SetUp() override {
        GameUiTest::SetUp();
        events = folder / "events.jsonl";
        ASSERT_TRUE(platform::EventLog::Open(events.string()));
        data = StartEconomy();
        ui = LoadUi();
        ASSERT_NE(ui, nullptr);
    }
    void TearDown() override {
        platform::EventLog::Close();
        GameUiTest::TearDown();
    }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        std::ifstream in(events);
        std::vector<nlohmann::json> out;
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == name) out.push_back(e);
        }
        return out;
    }

    std::filesystem::path events;
    game::DataController* data = nullptr;
    game::GameUIController* ui = nullptr;
};
