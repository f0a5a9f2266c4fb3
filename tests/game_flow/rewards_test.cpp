#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "app/game_app.h"
#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "platform/core/event_log.h"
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

// Fails the level as soon as play starts (the alarm's end finds it unfinished), then skips it
// with a video on the result screen, closed once it has paid.
std::function<void()> FailThenSkip() {
    return [started = false, skipped = false, closeAd = CloseAdAfter(1.2f)]() mutable {
        closeAd();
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
}

// Runs the game in a child process that is killed (no exit, no flush, no destructor) the moment
// a `reward` event with `paid` true is written.
void RunKilledWhenARewardIsPaid(const app::Options& options, const std::function<void()>& player) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        platform::EventLog::SetListener([](const nlohmann::ordered_json& line) {
            if (line.value("event", "") == "reward" && line.value("paid", false)) raise(SIGKILL);
        });
        app::RunGame(options, player);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "no reward was paid";
}

}  // namespace

TEST_F(RewardsTest, ARewardSaidToBePaidIsKeptByAGameKilledRightThen) {
    struct Case {
        const char* kind;
        int level;
        std::function<void()> player;
        nlohmann::json saved;  // fields of the saved game
    };
    auto x4 = [](StageController3D& stage) { stage.OnWatchVideoRewardX4(); };
    auto claim = [](StageController3D& stage) { stage.OnWatchVideoClaimItem(); };
    const Case cases[] = {
        {"x4", 1, Player(25, x4), {{"Coin", 100}, {"Level", 2}}},
        // The track starts with a weapon won by videos, due at level 2.
        {"claim", 2, Player(0, claim), {{"WeaponID", 3}, {"Level", 3}}},
        {"skip", 1, FailThenSkip(), {{"Level", 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        std::filesystem::remove_all(options.dataDir);
        options.seconds = 10;
        options.level = c.level;
        RunKilledWhenARewardIsPaid(options, c.player);
        std::vector<nlohmann::json> rewards = Events("reward");
        ASSERT_EQ(rewards.size(), 1u);
        EXPECT_EQ(rewards[0]["kind"], c.kind);
        // Once, after a restart too: neither lost nor paid again.
        for (const char* when : {"after the kill", "after a restart"}) {
            nlohmann::json data = SavedData();
            for (const auto& [field, value] : c.saved.items())
                EXPECT_EQ(data[field], value) << field << " " << when;
            options.seconds = 3;
            options.level.reset();
            ASSERT_EQ(app::RunGame(options, nullptr), 0);
        }
    }
}

// The whole game on a phone whose storage is full: it plays on, tells the player once, and
// writes the level's credit with the first save after space is freed.
TEST_F(RewardsTest, AFullPhoneKeepsTheLevelsCreditUntilThereIsSpace) {
    const std::string data = options.dataDir;
    std::filesystem::create_directories(data);
    if (mount("tmpfs", data.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=512k") != 0)
        GTEST_SKIP() << "cannot mount a small filesystem to fill: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount{data};
    options.seconds = 1;
    ASSERT_EQ(app::RunGame(options), 0);  // a player's store, made while there was room
    const std::string filler = data + "/filler";
    {
        std::ofstream fill(filler, std::ios::binary);
        const std::string block(4096, 'x');
        while (fill.write(block.data(), block.size()) && fill.flush()) {
        }
    }
    options.seconds = 6;
    auto play = Player(25, [](StageController3D&) {});
    auto playThenFreeSpace = [&] {
        play();
        DataController* data = DataController::Instance();
        if (data && data->Data.Level == 2) std::filesystem::remove(filler);  // once credited
    };
    ASSERT_EQ(app::RunGame(options, playThenFreeSpace), 0);

    std::vector<nlohmann::json> screens = Events("screen");
    EXPECT_EQ(std::count_if(screens.begin(), screens.end(),
                            [](const nlohmann::json& e) { return e["name"] == "storage_full"; }),
              1);
    // The credit's save and the track pointer's, in the same frame, waited; the completion
    // count's, after space was freed, wrote them all.
    EXPECT_EQ(Events("saved").size(), 1u);
    nlohmann::json saved = SavedData();
    EXPECT_EQ(saved["Coin"], 25);
    EXPECT_EQ(saved["Level"], 2);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
}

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
    // Watched: the ad is closed 0.5 s after its 1 s countdown ran out.
    const AdSettings cases[] = {
        {"watched", false, 1.5f}, {"fails", true, 0}, {"closed", false, 0.5f}};
    for (const AdSettings& ad : cases) {
        options.seconds = 10;
        std::filesystem::remove_all(options.dataDir);
        UseAds(ad.failToShow);
        auto x4 = [](StageController3D& stage) { stage.OnWatchVideoRewardX4(); };
        ASSERT_EQ(app::RunGame(options, Player(25, x4, CloseAdAfter(ad.closeAfter))), 0);
        bool pays = !ad.failToShow && ad.closeAfter > 1;
        EXPECT_EQ(SavedData()["Coin"], pays ? 100 : 25) << ad.name;
        std::vector<nlohmann::json> rewards = Events("reward");
        ASSERT_EQ(rewards.size(), pays ? 1u : 0u) << ad.name;
        if (pays) {
            EXPECT_EQ(rewards[0]["kind"], "x4");
            EXPECT_EQ(rewards[0]["paid"], true);
            std::vector<nlohmann::json> haptics = Events("haptic");
            ASSERT_EQ(haptics.size(), 1u);
            EXPECT_EQ(haptics[0]["kind"], "reward");
            std::vector<nlohmann::json> loaded = Events("level_loaded");
            ASSERT_EQ(loaded.size(), 2u) << "the level moves on";
            // The count-up and the next level wait for the player to close the ad; the reload's
            // interstitial is not laid over it.
            float closed = -1;
            for (const nlohmann::json& e : Events("ad"))
                if (e["kind"] == "rewarded" && e["outcome"] == "closed") closed = e["time"];
            EXPECT_NEAR(closed - float(rewards[0]["time"]), 0.5f, 0.05f);
            EXPECT_GT(float(loaded[1]["time"]), closed + 1) << "after the 1 s count-up";
            for (const nlohmann::json& e : Events("ad"))
                EXPECT_FALSE(e["kind"] == "interstitial" && e["outcome"] == "shown");
        }
    }
}

// A balance or a level at the top of the number range (a long game, a damaged record, a start at
// a huge level) stays there when a level pays, rather than wrapping round to a debt or level 1.
TEST_F(RewardsTest, CoinAndLevelSumsStopAtTheTopOfTheRange) {
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        const char* name;
        int balance, levelCoins;
    } cases[] = {{"rich player", kMax - 10, 25}, {"huge level pay", 0, kMax / 2}};
    for (const Case& c : cases) {
        options.seconds = 10;
        options.level = kMax;
        std::filesystem::remove_all(options.dataDir);
        auto x4 = [](StageController3D& stage) { stage.OnWatchVideoRewardX4(); };
        auto play = Player(c.levelCoins, x4);
        bool funded = false;
        auto fundThenPlay = [&] {
            if (DataController* data = DataController::Instance(); data && !funded) {
                data->Data.Coin = c.balance;
                funded = true;
            }
            play();
        };
        ASSERT_EQ(app::RunGame(options, fundThenPlay), 0) << c.name;
        EXPECT_EQ(SavedData()["Coin"], kMax) << c.name;
        EXPECT_EQ(SavedData()["Level"], kMax) << c.name;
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
    // The track starts with a weapon won by videos, due at level 2.
    options.level = 2;
    auto claim = [](StageController3D& stage) { stage.OnWatchVideoClaimItem(); };
    ASSERT_EQ(app::RunGame(options, Player(0, claim)), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["unlock_progress"], 100);
    nlohmann::json data = SavedData();
    EXPECT_EQ(data["WeaponID"], 3);
    EXPECT_EQ(data["LastUnlockItemByLevel"], 0);
    EXPECT_EQ(data["Level"], 3);
    std::vector<nlohmann::json> equip = Events("equip");
    ASSERT_FALSE(equip.empty());
    EXPECT_EQ(equip.back()["item"], "weapon:3");
    EXPECT_EQ(Events("reward").at(0)["kind"], "claim");
}

// A start at level 4 counts the items of levels 2 and 3 as passed: the bar goes half way from
// the level-3 item to the level-5 one.
TEST_F(RewardsTest, AStartAtALevelShowsTheTrackFromThatLevel) {
    options.seconds = 8;
    options.level = 4;
    ASSERT_EQ(app::RunGame(options, Player(0, [](StageController3D&) {})), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["unlock_progress"], 50);
    EXPECT_EQ(SavedData()["LastUnlockItemByLevel"], 1);
}

// Every shipped level from a fresh save, started as soon as its home screen is up, won, and
// left with the next-level button: each item of the track arrives at its own level (announced
// on the result screen, or unlocked by the level itself), none early, never more than four
// levels after the one before, the last with the last level.
TEST_F(RewardsTest, TheUnlockTrackBringsSomethingNewEveryFewLevels) {
    constexpr int kShippedLevels = 48;
    options.seconds = 480;
    options.scriptFile.clear();
    std::map<int, int> announced;  // completed level → LevelLimit of the item announced
    std::vector<ShopItemData> track;
    auto closeAd = CloseAdAfter(0.1f);
    platform::Ref<StageController3D> current;
    float loadedAt = 0, nextKill = 0;
    int last = -1;
    bool left = false;
    auto player = [&] {
        closeAd();
        StageController3D* stage = StageController3D::Instance();
        DataController* data = DataController::Instance();
        if (!stage || !data) return;
        float now = platform::Time::time();
        if (current.get() != stage) {
            current = stage;
            loadedAt = now;
            left = false;
        }
        bool started = stage->CurrentStage == StageScreen::Home && now - loadedAt > 1.5f;
        if (started && data->Data.Level <= kShippedLevels) stage->StartLevel();
        if (stage->CurrentStage == StageScreen::InGame && !stage->IsOver && now >= nextKill) {
            stage->UpdateKills();
            nextKill = now + 0.3f;
        }
        if (stage->CurrentStage != StageScreen::Complete || left) return;
        const auto& items = AssetController::Instance()->ListItemsToUnlock;
        if (track.empty())
            for (const ShopItemData* item : items) track.push_back(*item);
        int lastNow = data->Data.LastUnlockItemByLevel;
        if (lastNow != last && lastNow >= 0 && !items[static_cast<size_t>(lastNow)]->IsUnlocked())
            announced[data->Data.Level - 1] = items[static_cast<size_t>(lastNow)]->LevelLimit;
        last = lastNow;
        left = true;
        stage->NextLevel();
    };
    ASSERT_EQ(app::RunGame(options, player), 0);
    EXPECT_EQ(SavedData()["Level"], kShippedLevels + 1) << "every level was played";

    std::set<int> arrivals;
    for (auto [level, limit] : announced) {
        EXPECT_EQ(level, limit) << "an item announced at level " << level;
        arrivals.insert(level);
    }
    ASSERT_FALSE(track.empty());
    for (const ShopItemData& item : track) {
        if (item.UnlockBy == UnlockConditions::Level) {
            EXPECT_EQ(item.UCTotal, item.LevelLimit + 1)
                << "reached with the level it is due at, so the track passes it in step";
            arrivals.insert(item.LevelLimit);
        } else {
            EXPECT_TRUE(announced.count(item.LevelLimit)) << "item due at " << item.LevelLimit;
        }
    }
    int previous = 0;
    for (int level : arrivals) {
        EXPECT_LE(level - previous, 4) << "nothing new between " << previous << " and " << level;
        previous = level;
    }
    EXPECT_EQ(previous, kShippedLevels);
}

TEST_F(RewardsTest, SkippingAFailedLevelStepsTheLevelOnAWatchedAd) {
    options.seconds = 10;
    ASSERT_EQ(app::RunGame(options, FailThenSkip()), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0]["completed"], false);
    EXPECT_TRUE(result[0]["unlock_progress"].is_null());
    std::vector<nlohmann::json> loaded = Events("level_loaded");
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[1]["level"], 2);
    EXPECT_EQ(GlobalController::LossTimes, 0);
    // Paid for with an ad, so saved at once: a phone ending the game now keeps the skip.
    EXPECT_EQ(SavedData()["Level"], 2);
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
        std::ofstream script(options.scriptFile);
        script << "{\"at\": 2, \"tap\": [360, 300]}\n"
               << "{\"at\": 4.5, \"tap\": [" << c.x << ", " << c.y << "]}\n";
        if (c.coins == 100) script << "{\"at\": 6, \"tap\": [635, 1195]}\n";  // the ad's close
        script.close();
        ASSERT_EQ(app::RunGame(options, Player(25, [](StageController3D&) {})), 0);
        EXPECT_EQ(SavedData()["Coin"], c.coins) << c.button;
        EXPECT_EQ(Events("level_loaded").size(), 2u) << c.button << " moves the level on";
    }
}

// The first item of the track is due at level 2. Failing level 2 and skipping it takes the
// level counter past the item without a result screen; winning level 3 then reaches it.
TEST_F(RewardsTest, AnItemSteppedPastByASkipIsReachedAtTheNextWin) {
    options.seconds = 16;
    options.level = 2;
    options.scriptFile.clear();
    platform::Ref<StageController3D> current;
    float loadedAt = 0, nextKill = 0;
    bool skipped = false;
    auto closeAd = CloseAdAfter(1.2f);
    auto player = [&] {
        closeAd();
        StageController3D* stage = StageController3D::Instance();
        if (!stage) return;
        float now = platform::Time::time();
        if (current.get() != stage) {
            current = stage;
            loadedAt = now;
        }
        if (stage->CurrentStage == StageScreen::Home && now - loadedAt > 1.5f) stage->StartLevel();
        if (stage->CurrentStage == StageScreen::InGame && !stage->IsOver) {
            if (!skipped)
                stage->End();  // level 2 fails
            else if (now >= nextKill) {
                stage->UpdateKills();
                nextKill = now + 0.3f;
            }
        }
        if (stage->CurrentStage == StageScreen::Complete && !skipped) {
            skipped = true;
            stage->OnLevelSkip();
        }
    };
    ASSERT_EQ(app::RunGame(options, player), 0);
    std::vector<nlohmann::json> result = Events("result");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[1]["completed"], true);
    EXPECT_EQ(result[1]["unlock_progress"], 100);
    EXPECT_EQ(SavedData()["LastUnlockItemByLevel"], 0) << "the track moved on to the item";
}
