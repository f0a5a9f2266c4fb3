#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/resources.h"

// A real preference file in a temporary folder, and "starts" of the game that build the
// persistent catalogue and data store on it, as the splash scene does.
class EconomyTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/economy-test-XXXXXX";
        folder = mkdtemp(pattern);
        platform::Application::assetPath = SS_TEST_DATA_DIR;
        platform::Debug::SetListener([this](bool isError, const std::string& line) {
            if (isError) errors.push_back(line);
        });
        platform::Debug::SetQuiet(true);
        ASSERT_TRUE(platform::Prefs::Open(folder));
    }
    void TearDown() override {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::Resources::UnloadAll();
        platform::Prefs::Close();
        platform::Debug::SetListener(nullptr);
        platform::Debug::SetQuiet(false);
        platform::Application::assetPath.clear();
        std::filesystem::remove_all(folder);
    }

    // A new run of the program: the store reopened from its file, the run-wide statics fresh,
    // then the catalogue and the data store created in that order.
    game::DataController* Start(const std::string& catalogue = "catalogue/small") {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::Prefs::Close();
        EXPECT_TRUE(platform::Prefs::Open(folder));
        game::GlobalController::IsTutDone = false;
        game::GlobalController::IsHapticOn = false;
        game::GlobalController::IsSoundOn = false;
        game::GlobalController::IsDailyShown = false;
        game::GlobalController::LoginDay = 0;
        game::GlobalController::IsRated = false;
        platform::GameObject* go = platform::Scenes::Active().CreateObject("DontDestroy");
        go->SetActive(false);
        go->AddComponent<game::AssetController>()->catalogue = catalogue;
        auto* data = go->AddComponent<game::DataController>();
        go->SetActive(true);
        return data;
    }
    game::AssetController& Assets() { return *game::AssetController::Instance(); }

    bool Logged(const std::string& part) const {
        for (const auto& line : errors)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    std::string folder;
    std::vector<std::string> errors;
};
