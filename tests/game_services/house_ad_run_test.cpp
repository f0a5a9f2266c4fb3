#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "game/flow/global_controller.h"
#include "platform/core/time.h"
#include "tests/support/test_folder.h"

using namespace game;

namespace {

// The whole program, headless: a rewarded video is asked for on the home screen at 1.5 s and
// the close control is tapped at 7.8 s.
class HouseAdRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = FreshTestFolder("ss_house_ad_");
        options.headless = true;
        options.seed = 5;
        options.dataDir = (folder / "data").string();
        options.eventsFile = (folder / "events.jsonl").string();
        options.scriptFile = (folder / "script.jsonl").string();
        options.seconds = 8.5;
        std::ofstream(options.scriptFile) << "{\"at\": 7.8, \"tap\": [635, 1195]}\n";
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Runs the program; the rewarded ad's outcomes, without its loads.
    std::vector<std::string> Run() {
        bool asked = false;
        auto player = [&] {
            GlobalController* global = GlobalController::Instance();
            if (asked || !global || platform::Time::time() < 1.5f) return;
            asked = true;
            SuccessEvent reward;
            reward.AddListener([this] { ++paid; });
            global->ShowRewardedVideo(reward);
        };
        EXPECT_EQ(app::RunGame(options, player), 0);
        std::vector<std::string> outcomes;
        std::ifstream in(options.eventsFile);
        for (std::string line; std::getline(in, line);) {
            nlohmann::json e = nlohmann::json::parse(line);
            if (e["event"] == "ad" && e["kind"] == "rewarded" && e["outcome"] != "loaded")
                outcomes.push_back(e["outcome"]);
        }
        return outcomes;
    }

    std::filesystem::path folder;
    app::Options options;
    int paid = 0;
};

}  // namespace

// With SS_AD_SHOTS naming a folder, the ad is also drawn offscreen into house_ad.png there, for
// a person to see.
TEST_F(HouseAdRunTest, TheProgramShowsARewardedHouseAdAndPaysOnceItIsWatched) {
    if (const char* shots = std::getenv("SS_AD_SHOTS")) {
        options.screenshotFile = (std::filesystem::path(shots) / "house_ad.png").string();
        options.screenshotAt = 3.5;
    }
    EXPECT_EQ(Run(), (std::vector<std::string>{"shown", "rewarded", "closed"}));
    EXPECT_EQ(paid, 1);
}

TEST_F(HouseAdRunTest, AdsSetToFailOnTheCommandLinePayNothing) {
    options.adsFile = (folder / "ads.json").string();
    std::ofstream(options.adsFile) << R"({"rewarded": {"failToShow": true}})";
    EXPECT_EQ(Run(), (std::vector<std::string>{"show_failed"}));
    EXPECT_EQ(paid, 0);
}
