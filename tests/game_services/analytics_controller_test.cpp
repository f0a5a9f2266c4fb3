/*
 * Starts the services scene with chosen remote values and analytics, then checks what reaches the
 * game: the ad timing and joystick flag on the controllers, the messages logged and the lines of
 * analytics.jsonl. Each test installs its clients before Start(), because Start() runs the two
 * frames in which the services start and their first answers arrive. A fetch is due at a frame of
 * game time while its work runs on a worker thread, so one suite wraps the client in a delay to
 * show that wall time does not move that frame.
 */
#include <chrono>
#include <thread>

#include "game/input/touch_controller.h"
#include "platform/services/local_analytics.h"
#include "platform/services/worker_threads.h"
#include "services_world.h"

using namespace game;

namespace {

class AnalyticsTest : public ServicesWorld {
protected:
    // Reads the file afresh on each call, in the order written. A file that does not exist gives
    // an empty list.
    std::vector<std::string> AnalyticsLines() const {
        std::ifstream in(dataFolder / "analytics.jsonl");
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

struct RemoteCase {
    const char* name;
    const char* values;  // the remote values file; empty: none
    int earlierFetches;  // fetches made before the game's, within the throttle window of 2
    // Expected after the two start-up frames. A failed fetch leaves 0 and false, the values from
    // before it; a successful one whose number is unusable or absent gives 30.
    float timeShowAds;
    bool joystick;
    const char* logged;
};

class RemoteTest : public AnalyticsTest, public ::testing::WithParamInterface<RemoteCase> {};

}  // namespace

TEST_P(RemoteTest, RemoteValuesReachTheGameOnceFetchedOrLeaveItAsItWas) {
    const RemoteCase& c = GetParam();
    platform::LocalRemoteConfig& config = UseRemoteValues(c.values, 2);
    // In the Throttled case these two fetches use up the allowance of 2, so the game's own is the
    // third and is refused, though the file holds a usable 12.
    for (int i = 0; i < c.earlierFetches; ++i) config.FetchAsync(0, {});
    // Without this wait, the order of the earlier fetches and the game's own would depend on the
    // machine.
    platform::WorkerThreads::JoinAll();
    Start();
    EXPECT_EQ(AdsController::Instance()->TimeShowAds, c.timeShowAds);
    EXPECT_EQ(GlobalController::Instance()->IsUsingJoystick, c.joystick);
    EXPECT_TRUE(Logged(c.logged)) << c.logged;
}

// Across the cases whose fetch succeeds, game_play_control is 0, 1 or absent, and the joystick is
// expected on in each of them.
INSTANTIATE_TEST_SUITE_P(
    Analytics, RemoteTest,
    ::testing::Values(
        RemoteCase{"Applied", R"({"game_time_show_ad": 12, "game_play_control": 0})", 0, 12, true,
                   "Call fetch done"},
        RemoteCase{"NotANumber", R"({"game_time_show_ad": "soon"})", 0, 30, true,
                   "game_time_show_ad = \"soon\" is not a whole number of seconds"},
        RemoteCase{"Negative", R"({"game_time_show_ad": -5})", 0, 30, true, "using the default 30"},
        RemoteCase{"Absent", R"({"game_play_control": 1})", 0, 30, true, "Call fetch done"},
        RemoteCase{"NoFile", "", 0, 0, false, "Fetch failed for unknown reason"},
        RemoteCase{"NotAnObject", "[30]", 0, 0, false, "is not a JSON object of values"},
        RemoteCase{"Throttled", R"({"game_time_show_ad": 12})", 2, 0, false,
                   "Fetch throttled until "}),
    [](const ::testing::TestParamInfo<RemoteCase>& info) { return std::string(info.param.name); });

namespace {

// A client whose answers take wall time on the worker (a loaded machine, a slow disk).
class SlowRemoteConfig : public platform::RemoteConfig {
public:
    explicit SlowRemoteConfig(std::unique_ptr<platform::RemoteConfig> inner)
        : inner_(std::move(inner)) {}
    void SetDefaults(const std::map<std::string, nlohmann::json>& defaults) override {
        inner_->SetDefaults(defaults);
    }
    void FetchAsync(double expiration, Continuation then) override {
        // Only the answer is delayed. The inner client still does the fetch and holds the status
        // and values, so Info() and GetValue() can go straight to it.
        inner_->FetchAsync(expiration, Slowly(std::move(then)));
    }
    void FetchAndActivateAsync(Continuation then) override {
        inner_->FetchAndActivateAsync(Slowly(std::move(then)));
    }
    platform::ConfigInfo Info() const override { return inner_->Info(); }
    platform::ConfigValue GetValue(const std::string& key) const override {
        return inner_->GetValue(key);
    }

private:
    // The returned callback owns `then` and captures nothing of this object, so it does not depend
    // on the wrapper staying alive. It sleeps before passing the outcome on, and checks `then`
    // because a fetch may be made with an empty continuation.
    static Continuation Slowly(Continuation then) {
        return [then = std::move(then)](platform::TaskOutcome outcome) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            if (then) then(outcome);
        };
    }
    std::unique_ptr<platform::RemoteConfig> inner_;
};

class SlowWorkerTest : public AnalyticsTest, public ::testing::WithParamInterface<bool> {};

}  // namespace

// A headless run applies the fetch at the frame its delay in game time comes to, however long
// the worker takes: the dependency check answers at the second frame and starts the fetch, whose
// 0.5 s make it due at frame 32.
TEST_P(SlowWorkerTest, TheFetchIsAppliedAtTheFrameItIsDueWhateverTheWorkerTakes) {
    UseRemoteValues(R"({"game_time_show_ad": 12})", 5, 0.5);
    if (GetParam()) {
        // Built from the same remote.json that UseRemoteValues wrote, so the values, throttle and
        // 0.5 s delay are the same and only the wall time differs.
        auto slow = std::make_unique<SlowRemoteConfig>(
            std::make_unique<platform::LocalRemoteConfig>((dataFolder / "remote.json").string()));
        platform::Services::Use(std::move(slow));
    }
    Start();
    // Start() has run 2 frames, so this ends at frame 31, one short of the due frame: 0.5 s is 30
    // frames at 60 a second, counted from frame 2.
    Frames(29);
    EXPECT_FALSE(GlobalController::Instance()->IsUsingJoystick);
    EXPECT_EQ(AdsController::Instance()->TimeShowAds, 0);
    EXPECT_EQ(platform::Services::remoteConfig().Info().lastFetchStatus,
              platform::FetchStatus::Pending);
    // In the slow case the worker may still be asleep here, so the frame has to wait for its
    // answer for these checks to hold.
    Frames(1);
    EXPECT_TRUE(GlobalController::Instance()->IsUsingJoystick);
    EXPECT_EQ(AdsController::Instance()->TimeShowAds, 12);
}

INSTANTIATE_TEST_SUITE_P(Analytics, SlowWorkerTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Slow" : "Fast");
                         });

TEST_F(AnalyticsTest, AnUnavailableClientLogsNothingAndFetchesNothing) {
    platform::Services::Use(std::make_unique<platform::LocalAnalytics>(""));
    // A usable 12 is on offer, so the 0 below comes from the fetch not being started, not from a
    // lack of values.
    UseRemoteValues(R"({"game_time_show_ad": 12})");
    Start();
    EXPECT_TRUE(Logged("Could not resolve all analytics dependencies: UnavailableOther"));
    EXPECT_FALSE(Logged("Fetching data..."));
    EXPECT_EQ(AdsController::Instance()->TimeShowAds, 0);
}

TEST_F(AnalyticsTest, EveryEventIsOneLineWithItsNameAndParameter) {
    UseRemoteValues("");
    Start();
    FirebaseAnalyticsController* a = FirebaseAnalyticsController::Instance();
    a->LogLevel(5);
    a->LogLevel(6);  // not a level that is logged
    a->LogLevelFail(3, 2);
    a->LogLevelComplete(3);
    a->LogPlayTime(3, 41);
    a->LogLevelSkip(42);
    a->LogLevelComplete(1234);
    a->LogClickShopCoin();
    a->LogKillPerGame(7);
    a->LogClickCrossPromotion();
    a->LogShareGame();
    a->LogTutorialCompleted();
    // An exact, ordered comparison: app_open from the start, then one line for each call above
    // except LogLevel(6).
    EXPECT_EQ(
        AnalyticsLines(),
        (std::vector<std::string>{
            R"({"event":"app_open"})", R"({"event":"player_data","params":{"level_reach":5}})",
            R"({"event":"level_fail_count","params":{"level_003":2}})",
            R"({"event":"level_complete_003"})",
            R"({"event":"playtime","params":{"level_003":41}})", R"({"event":"level_skip_042"})",
            R"({"event":"level_complete_1234"})", R"({"event":"player_click_shop_coin"})",
            R"({"event":"player_data","params":{"enemies_killed":7}})",
            R"({"event":"player_click_crosspromotion"})", R"({"event":"player_share_game"})",
            R"({"event":"tutorial_complete"})"}));
    std::vector<std::string> names = Events("analytics", "name");
    ASSERT_EQ(names.size(), 11u);  // the app's opening comes from a worker: not in the stream
    EXPECT_EQ(names[1], "level_fail_count");
    // Level numbers are padded to three digits but not cut: 7 gives 007, while 1234 above keeps
    // its four.
    EXPECT_EQ(LevelDigits(7), "007");
    EXPECT_EQ(LevelDigits(0), "000");
}
