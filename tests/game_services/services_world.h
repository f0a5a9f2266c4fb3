#pragma once
#include <fstream>
#include <nlohmann/json.hpp>

#include "game/economy/data_controller.h"
#include "game/flow/global_controller.h"
#include "game/services/ads_controller.h"
#include "game/services/firebase_analytics_controller.h"
#include "game/services/sound_controller.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"
#include "platform/scene/scene_manager.h"
#include "platform/services/local_advertising.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/services.h"
#include "tests/support/game_world_fixture.h"

// The persistent object of the splash scene (global settings, saved data, ads, analytics and
// sound) without the game scene, with the services' settings each test writes.
class ServicesWorld : public GameWorldTest {
protected:
    ServicesWorld() : GameWorldTest({SS_TEST_DATA_DIR, ShippedAssets()}) {}
    void SetUp() override {
        GameWorldTest::SetUp();
        events = (dataFolder / "events.jsonl").string();
        platform::EventLog::Open(events);
        platform::Debug::SetListener([this](bool isError, const std::string& line) {
            (isError ? errors : logs).push_back(line);
        });
    }

    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::path file = dataFolder / name;
        std::ofstream(file) << text;
        return file.string();
    }
    void UseAds(const std::string& settings) {
        platform::Services::Use(
            std::make_unique<platform::LocalAdvertising>(Write("ads.json", settings)));
    }
    // Remote values from this text (none: no file), fetched at most `fetches` times an hour,
    // each fetch taking `fetchDelay` seconds.
    platform::LocalRemoteConfig& UseRemoteValues(const std::string& values, int fetches = 5,
                                                 double fetchDelay = 0) {
        std::string file = (dataFolder / "values.json").string();
        if (!values.empty()) Write("values.json", values);
        auto config = std::make_unique<platform::LocalRemoteConfig>(
            Write("remote.json", nlohmann::json{{"values", file},
                                                {"fetchDelaySeconds", fetchDelay},
                                                {"throttle", {{"fetches", fetches}}}}
                                     .dump()));
        platform::LocalRemoteConfig& ref = *config;
        platform::Services::Use(std::move(config));
        return ref;
    }
    // Loads the persistent object and runs its first two frames: the services start, and at the
    // second frame's services step their answers arrive and remote values are applied.
    void Start() {
        platform::SceneManager::LoadScene("Services");
        Frames(2);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // The values of `field` in the event lines named `name`, in order.
    std::vector<std::string> Events(const std::string& name, const std::string& field) const {
        std::vector<std::string> out;
        std::ifstream in(events);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == name) out.push_back(e[field].get<std::string>());
        }
        return out;
    }
    bool Logged(const std::string& part) const {
        for (const auto* lines : {&logs, &errors})
            for (const std::string& l : *lines)
                if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::string events;
    std::vector<std::string> logs;
};
