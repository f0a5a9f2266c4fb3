#pragma once
#include <string>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "tests/support/game_world_fixture.h"

// The game world on a real preference file, with "starts" of the game that build the
// persistent catalogue and data store on it as the splash scene does. Catalogue paths are
// looked up in this folder's test data first, then in the shipped assets.
class EconomyTest : public GameWorldTest {
protected:
    EconomyTest() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}

    // A new run of the program: the store reopened from its file, the run-wide statics fresh,
    // then the global settings, the catalogue and the data store created in that order.
    game::DataController* Start(const std::string& catalogue = "catalogue/small",
                                bool forTesting = false) {
        platform::Scenes::ResetAll();
        platform::Engine::Reset();
        platform::Prefs::Close();
        EXPECT_TRUE(platform::Prefs::Open(dataFolder.string()));
        game::GlobalController::IsTutDone = false;
        game::GlobalController::IsHapticOn = false;
        game::GlobalController::IsSoundOn = false;
        game::GlobalController::IsDailyShown = false;
        game::GlobalController::LoginDay = 0;
        game::GlobalController::IsRated = false;
        platform::GameObject* go = platform::Scenes::Active().CreateObject("DontDestroy");
        go->SetActive(false);
        go->AddComponent<game::GlobalController>()->ForTesting = forTesting;
        go->AddComponent<game::AssetController>()->catalogue = catalogue;
        auto* data = go->AddComponent<game::DataController>();
        go->SetActive(true);
        return data;
    }
    game::AssetController& Assets() { return *game::AssetController::Instance(); }
    void StoreRow(const std::string& key, const std::string& typeAndValue);

    bool Logged(const std::string& part) const {
        for (const auto& line : errors)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};
