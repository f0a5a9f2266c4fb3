#include <nlohmann/json.hpp>

#include "app/game_app.h"
#include "game/economy/pref_keys.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/services/house_ad_screen.h"
#include "whole_game_fixture.h"

using namespace game;

namespace {

struct AdSettings {
    const char* name;
    bool failToShow;
    float closeAfter;  // seconds into the ad; 0 watches it to the end
};

// The whole program, headless, on the two-crewmate stage, with rewarded house ads of a 1 s
// countdown. The player wins every level (one goal each half second); what it does on the
// result screen is each test's.
class RewardsTest : public WholeGameTest {
protected:
    void SetUp() override {
        WholeGameTest::SetUp();
        options.adsFile = (folder / "ads.json").string();
        UseAds(false);
    }

    void UseAds(bool failToShow) {
        std::ofstream(options.adsFile)
            << R"({"rewarded": {"fill": 1, "loadDelaySeconds": 0.5, "countdownSeconds": 1,
                  "failToShow": )"
            << (failToShow ? "true" : "false") << "}}";
    }

    // Plays to the result screen of the first level, leaving `coinsOnFloor` coins on the stage
    // and `levelCoins` collected; then `onResult` runs once, and after it `later` every frame.
    std::function<void()> Player(int levelCoins, std::function<void(StageController3D&)> onResult,
                                 std::function<void()> later = nullptr, int coinsOnFloor = 0) {
        return [=, next = 0.0f, done = false]() mutable {
            StageController3D* stage = StageController3D::Instance();
            if (done) {
                if (later) later();
                return;
            }
            if (!stage) return;
            float now = platform::Time::time();
            if (stage->CurrentStage == StageScreen::InGame && !stage->IsOver && now >= next) {
                if (next > 0) {
                    stage->numCoin = levelCoins;
                    for (int i = 0; i < coinsOnFloor; ++i)
                        stage->ListCoinsOnStage.push_back(
                            platform::Scenes::Active().CreateObject("Coin"));
                    coinsOnFloor = 0;
                    stage->UpdateKills();
                }
                next = now + 0.5f;
            }
            if (stage->CurrentStage == StageScreen::Complete) {
                done = true;
                onResult(*stage);
            }
        };
    }

    nlohmann::json SavedData() const { return SavedGameData(options.dataDir); }
    std::vector<nlohmann::json> Events(const std::string& name) const {
        return ParsedEvents(options.eventsFile, name);
    }
};

// Closes the house ad on screen once it has been up for `seconds`.
std::function<void()> CloseAdAfter(float seconds) {
    return [seconds, openedAt = -1.0f]() mutable {
        auto* ad = platform::FindObjectOfType<platform::HouseAdScreen>();
        if (!ad) return;
        if (openedAt < 0) openedAt = platform::Time::unscaledTime();
        if (platform::Time::unscaledTime() - openedAt >= seconds) ad->Close();
    };
}

}  // namespace

TEST_F(RewardsTest, TheEndSequenceSweepsTheFloorCreditsAndThenShowsTheResult) {
    for (int coinsOnFloor : {0, 3}) {
        options.seconds = 6;
        std::filesystem::remove_all(options.dataDir);
        ASSERT_EQ(app::RunGame(options, Player(
                                            25, [](StageController3D&) {}, nullptr, coinsOnFloor)),
                  0);
        float ended = Events("level_ended").at(0)["time"];
        std::vector<nlohmann::json> saved = Events("saved");
        std::vector<nlohmann::json> result = Events("result");
        ASSERT_EQ(result.size(), 1u);
        ASSERT_EQ(saved.size(), 3u);  // the credit, the track's pointer, the completion count
        float shown = result[0]["time"];
        float credited = saved[0]["time"];
        // 0.5 s, a pause of 0.02 to 0.05 s after each coin, 0.5 s; then 1 s to the result.
        float sweep = coinsOnFloor == 0 ? 0.0f : 1.0f;
        float frame = 1.0f / 60;
        EXPECT_NEAR(credited - ended, sweep + 0.035f * coinsOnFloor,
                    0.015f * coinsOnFloor + 2 * frame)
            << coinsOnFloor;
        EXPECT_NEAR(shown - credited, 1.0f, frame);
        EXPECT_NEAR(float(saved[2]["time"]) - shown, 0.5f, frame);
        EXPECT_EQ(result[0]["completed"], true);
        EXPECT_EQ(result[0]["coins"], 25);
        EXPECT_EQ(SavedData()["Coin"], 25);
    }
}

TEST_F(RewardsTest, CoinsTimesFourPayThreeTimesMoreOnlyForAWatchedAd) {
    const AdSettings cases[] = {{"watched", false, 0}, {"fails", true, 0}, {"closed", false, 0.5f}};
    for (const AdSettings& ad : cases) {
        options.seconds = 10;
        std::filesystem::remove_all(options.dataDir);
        UseAds(ad.failToShow);
        auto x4 = [](StageController3D& stage) { stage.OnWatchVideoRewardX4(); };
        ASSERT_EQ(
            app::RunGame(options,
                         Player(25, x4, ad.closeAfter > 0 ? CloseAdAfter(ad.closeAfter) : nullptr)),
            0);
        bool pays = !ad.failToShow && ad.closeAfter == 0;
        EXPECT_EQ(SavedData()["Coin"], pays ? 100 : 25) << ad.name;
        std::vector<nlohmann::json> rewards = Events("reward");
        ASSERT_EQ(rewards.size(), pays ? 1u : 0u) << ad.name;
        if (pays) {
            EXPECT_EQ(rewards[0]["kind"], "x4");
            EXPECT_EQ(rewards[0]["paid"], true);
            EXPECT_EQ(Events("level_loaded").size(), 2u) << "the level moves on";
        }
    }
}

TEST_F(RewardsTest, ASecondSuccessOnTheSameResultScreenPaysNothing) {
    options.seconds = 6;
    auto twice = [](StageController3D& stage) {
        GlobalController::Instance()->ForTesting = true;  // rewarded videos pay at once
        stage.OnWatchVideoRewardX4();
        stage.OnWatchVideoRewardX4();
        stage.OnLevelSkip();
    };
    ASSERT_EQ(app::RunGame(options, Player(25, twice)), 0);
    EXPECT_EQ(SavedData()["Coin"], 100);
    std::vector<nlohmann::json> rewards = Events("reward");
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0]["paid"], true);
    EXPECT_EQ(rewards[1]["paid"], false);
    EXPECT_EQ(rewards[2]["kind"], "skip");
    EXPECT_EQ(rewards[2]["paid"], false);
}

TEST_F(RewardsTest, ClaimingTheReachedItemUnlocksAndEquipsIt) {
    options.seconds = 10;
    // The track starts with a skin every player gets at level 4 and a level-6 weapon sold for
    // coins: completing level 6 passes the skin and reaches the weapon.
    options.level = 6;
    auto claim = [](StageController3D& stage) { stage.OnWatchVideoClaimItem(); };
    ASSERT_EQ(app::RunGame(options, Player(0, claim)), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["unlock_progress"], 100);
    nlohmann::json data = SavedData();
    EXPECT_EQ(data["WeaponID"], 4);
    EXPECT_EQ(data["LastUnlockItemByLevel"], 1);
    EXPECT_EQ(data["Level"], 7);
    std::vector<nlohmann::json> equip = Events("equip");
    ASSERT_FALSE(equip.empty());
    EXPECT_EQ(equip.back()["item"], "weapon:4");
    EXPECT_EQ(Events("reward").at(0)["kind"], "claim");
}

TEST_F(RewardsTest, SkippingAFailedLevelStepsTheLevelOnAWatchedAd) {
    options.seconds = 10;
    // The alarm's end finds the level unfinished.
    auto failThenSkip = [started = false, skipped = false]() mutable {
        StageController3D* stage = StageController3D::Instance();
        if (!stage || skipped) return;
        if (stage->CurrentStage == StageScreen::InGame && !started) {
            started = true;
            stage->End();
        }
        if (started && stage->CurrentStage == StageScreen::Complete) {
            skipped = true;
            stage->OnLevelSkip();
        }
    };
    ASSERT_EQ(app::RunGame(options, failThenSkip), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["completed"], false);
    EXPECT_TRUE(result[0]["unlock_progress"].is_null());
    std::vector<nlohmann::json> loaded = Events("level_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]["level"], 2);
    EXPECT_EQ(GlobalController::LossTimes, 0);
}

TEST_F(RewardsTest, TheResultScreensButtonsReachTheStageFlow) {
    struct Case {
        const char* button;
        int x, y;  // on the 720 × 1280 screen, from the bottom left
        int coins;
    };
    const Case cases[] = {{"x4", 360, 412, 100}, {"next level", 360, 210, 25}};
    for (const Case& c : cases) {
        options.seconds = 9;
        std::filesystem::remove_all(options.dataDir);
        std::ofstream(options.scriptFile)
            << "{\"at\": 2, \"tap\": [360, 300]}\n"
            << "{\"at\": 4.5, \"tap\": [" << c.x << ", " << c.y << "]}\n";
        ASSERT_EQ(app::RunGame(options, Player(25, [](StageController3D&) {})), 0);
        EXPECT_EQ(SavedData()["Coin"], c.coins) << c.button;
        EXPECT_EQ(Events("level_loaded").size(), 2u) << c.button << " moves the level on";
    }
}
