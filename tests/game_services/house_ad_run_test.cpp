#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "game/flow/global_controller.h"
#include "platform/core/time.h"
#include "tests/support/test_folder.h"

using namespace game;

// The whole program, headless: a rewarded video asked for on the home screen shows the house
// ad, which pays once its countdown has run out and closes from its control. With SS_AD_SHOTS
// naming a folder, the ad is also drawn offscreen into house_ad.png there, for a person to see.
TEST(HouseAdRunTest, TheProgramShowsARewardedHouseAdAndPaysOnceItIsWatched) {
    std::filesystem::path folder = FreshTestFolder("ss_house_ad_");
    app::Options options;
    options.headless = true;
    options.seed = 5;
    options.dataDir = (folder / "data").string();
    options.eventsFile = (folder / "events.jsonl").string();
    options.scriptFile = (folder / "script.jsonl").string();
    options.seconds = 8.5;
    std::ofstream(options.scriptFile) << "{\"at\": 7.8, \"tap\": [635, 1195]}\n";
    if (const char* shots = std::getenv("SS_AD_SHOTS")) {
        options.screenshotFile = (std::filesystem::path(shots) / "house_ad.png").string();
        options.screenshotAt = 3.5;
    }
    int paid = 0;
    bool asked = false;
    auto player = [&] {
        GlobalController* global = GlobalController::Instance();
        if (asked || !global || platform::Time::time() < 1.5f) return;
        asked = true;
        SuccessEvent reward;
        reward.AddListener([&] { ++paid; });
        global->ShowRewardedVideo(reward);
    };
    ASSERT_EQ(app::RunGame(options, player), 0);
    EXPECT_EQ(paid, 1);
    std::vector<std::string> outcomes;
    std::ifstream in(options.eventsFile);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json e = nlohmann::json::parse(line);
        if (e["event"] == "ad" && e["kind"] == "rewarded" && e["outcome"] != "loaded")
            outcomes.push_back(e["outcome"]);
    }
    EXPECT_EQ(outcomes, (std::vector<std::string>{"shown", "rewarded", "closed"}));
    std::filesystem::remove_all(folder);
}
