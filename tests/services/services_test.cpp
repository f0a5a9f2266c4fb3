#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/services/house_ad_screen.h"
#include "platform/services/links.h"
#include "platform/services/local_advertising.h"
#include "platform/services/local_analytics.h"
#include "platform/services/local_billing.h"
#include "platform/services/local_haptics.h"
#include "platform/services/local_remote_config.h"
#include "platform/services/main_thread_queue.h"
#include "platform/services/services.h"
#include "platform/services/worker_threads.h"
#include "platform/ui/event_system.h"
#include "tests/support/game_world_fixture.h"

using namespace platform;

namespace {

class LocalServicesTest : public GameWorldTest {
protected:
    // A file in the test's data folder; its full path.
    std::string Write(const std::string& name, const std::string& text) {
        // An existing file of the same name is replaced, which is how tests change a service's
        // input midway. The temporary stream closes at the end of its statement, so the text is on
        // disk before the path is returned.
        std::filesystem::path file = dataFolder / name;
        std::ofstream(file) << text;
        return file.string();
    }
    // The services' advertising provider, with these settings.
    LocalAdvertising& UseAds(const std::string& settings) {
        auto ads = std::make_unique<LocalAdvertising>(Write("ads.json", settings));
        // Taken before the move, since the unique_ptr is empty afterwards. The reference is good
        // only while Services keeps this provider.
        LocalAdvertising& ref = *ads;
        Services::Use(std::move(ads));
        return ref;
    }
    // A file that can't be opened gives an empty list, the same as an empty file.
    std::vector<std::string> Lines(const std::string& name) {
        std::ifstream in(dataFolder / name);
        std::vector<std::string> lines;
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }
};

// What one advertisement told its listener, in order.
struct Heard {
    std::vector<std::string> events;
    // The callbacks hold this object's address, so it must stay where it is and outlive any ad
    // that may still call them.
    AdListener Listener() {
        AdListener l;
        l.onLoaded = [this] { events.push_back("loaded"); };
        l.onFailedToLoad = [this](const std::string& why) {
            events.push_back("load failed: " + why);
        };
        l.onOpened = [this] { events.push_back("opened"); };
        l.onFailedToShow = [this](const std::string& why) {
            events.push_back("show failed: " + why);
        };
        l.onEarnedReward = [this] { events.push_back("reward"); };
        l.onClosed = [this] { events.push_back("closed"); };
        return l;
    }
};

}  // namespace

TEST_F(LocalServicesTest, AnalyticsLinesAreAppendedAndTheFileRollsOverKeepingTheNewest) {
    {
        // The bound is 100 bytes. The first two lines take 31 and 54 bytes with their newlines, 85
        // together, so both are still in the current file when they are compared. Ten playtime
        // lines of 46 bytes make 460, more than two files may hold, so old lines have to be
        // dropped. The enclosing block destroys the client before the sizes are read.
        LocalAnalytics analytics(dataFolder.string(), 100);
        analytics.LogEvent("level_complete_003");
        analytics.LogEvent("level_fail_count", "level_003", 2);
        EXPECT_EQ(
            Lines("analytics.jsonl"),
            (std::vector<std::string>{R"({"event":"level_complete_003"})",
                                      R"({"event":"level_fail_count","params":{"level_003":2}})"}));
        for (int i = 0; i < 10; ++i) analytics.LogEvent("playtime", "level_001", i);
    }
    // Both files stay within the bound; the newest line is in the current one.
    EXPECT_LE(std::filesystem::file_size(dataFolder / "analytics.jsonl"), 100u);
    EXPECT_LE(std::filesystem::file_size(dataFolder / "analytics.1.jsonl"), 100u);
    EXPECT_EQ(Lines("analytics.jsonl").back(), R"({"event":"playtime","params":{"level_001":9}})");

    // A client that cannot write says so once, at its check.
    LocalAnalytics nowhere((dataFolder / "missing" / "folder").string());
    // Starts at the value the check must not report, so the expectation also fails if the callback
    // is never run.
    DependencyStatus status = DependencyStatus::Available;
    nowhere.CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    WorkerThreads::JoinAll();
    EXPECT_EQ(status, DependencyStatus::UnavailableOther);
    nowhere.LogEvent("lost");
    EXPECT_EQ(errors.size(), 1u);
}

TEST_F(LocalServicesTest, RemoteFetchesReportTheirStatusThrottleAndKeepValuesOnFailure) {
    std::string values = Write("values.json", R"({"game_time_show_ad": 12})");
    std::string settings =
        Write("remote.json", R"({"values": ")" + values +
                                 R"(", "throttle": {"fetches": 2, "windowSeconds": 60}})");
    // The config reads this variable as its clock, in milliseconds, so the test moves time by
    // assigning to it and the 60 second window is 60,000 here.
    int64_t now = 1'000'000;
    LocalRemoteConfig config(settings, [&] { return now; });
    config.SetDefaults({{"game_time_show_ad", 30}, {"game_play_control", 0}});
    EXPECT_EQ(config.GetValue("game_time_show_ad").source, ValueSource::Default);
    EXPECT_EQ(config.GetValue("unknown").source, ValueSource::Static);

    // Canceled is an outcome no expectation asks for, so a callback that did not run shows up. The
    // join has to come before the return because the callback writes to this local variable.
    auto fetch = [&](double expiration) {
        TaskOutcome outcome = TaskOutcome::Canceled;
        config.FetchAsync(expiration, [&](TaskOutcome o) { outcome = o; });
        WorkerThreads::JoinAll();
        return outcome;
    };
    EXPECT_EQ(fetch(0), TaskOutcome::Completed);
    EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Success);
    // Fetched is not active until activated.
    EXPECT_EQ(config.GetValue("game_time_show_ad").source, ValueSource::Default);
    // This must not use up one of the two fetches allowed per window: the damaged file below is
    // still read as the second one, and only the fetch after that is throttled.
    config.FetchAndActivateAsync({});
    WorkerThreads::JoinAll();
    EXPECT_EQ(config.GetValue("game_time_show_ad").value, 12);
    EXPECT_EQ(config.GetValue("game_time_show_ad").source, ValueSource::Remote);

    // A damaged file fails the fetch with one line; the active values stay.
    Write("values.json", "[1, 2");
    // One second later, an expiration of 0 makes the earlier values too old, so the damaged file
    // is really read. That failed attempt counts towards the throttle too.
    now += 1000;
    EXPECT_EQ(fetch(0), TaskOutcome::Faulted);
    EXPECT_EQ(config.Info().lastFetchStatus, FetchStatus::Failure);
    EXPECT_EQ(config.Info().lastFetchFailureReason, FetchFailureReason::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("values.json"), std::string::npos);
    EXPECT_EQ(config.GetValue("game_time_show_ad").value, 12);

    // Two fetches a minute: the third is throttled until the first leaves the window.
    EXPECT_EQ(fetch(0), TaskOutcome::Faulted);
    EXPECT_EQ(config.Info().lastFetchFailureReason, FetchFailureReason::Throttled);
    EXPECT_EQ(config.Info().throttledEndTimeMs, 1'000'000 + 60'000);
    // Values younger than the expiration are served without asking.
    EXPECT_EQ(fetch(3600), TaskOutcome::Completed);
    // Exactly 60,000 ms after the first fetch, which is the edge of the window: that fetch no
    // longer counts, leaving only the one at 1,001,000 and room for another.
    now = 1'000'000 + 60'000;
    Write("values.json", R"({"game_time_show_ad": 20})");
    EXPECT_EQ(fetch(0), TaskOutcome::Completed);
}

// Copying or logging such a value would recurse once per level, past the worker's stack.
TEST_F(LocalServicesTest, RemoteValuesNestedHundredsOfThousandsDeepFailTheFetch) {
    // The brackets balance, so this is well-formed JSON and only its depth can make the fetch
    // fail.
    std::string values =
        Write("values.json", R"({"game_time_show_ad": )" + std::string(200000, '[') +
                                 std::string(200000, ']') + "}");
    LocalRemoteConfig config(Write("remote.json", R"({"values": ")" + values + R"("})"));
    TaskOutcome outcome = TaskOutcome::Canceled;
    config.FetchAndActivateAsync([&](TaskOutcome o) { outcome = o; });
    WorkerThreads::JoinAll();
    EXPECT_EQ(outcome, TaskOutcome::Faulted);
    // No defaults were set, so Static shows that nothing from the rejected file became active.
    EXPECT_EQ(config.GetValue("game_time_show_ad").source, ValueSource::Static);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("more than 64 deep"), std::string::npos) << errors[0];
}

TEST_F(LocalServicesTest, ConfigValuesReadAsWholeNumbersOnlyWhenTheyAreOne) {
    // A whole number may come as an integer, a numeric string or a float without a fraction, so
    // 12.0 gives 12. A string must be numeric to its end, which rules out "12s", and true is not
    // taken as 1. The last two cases are whole but too large for int64_t, and must give no value
    // rather than a wrapped or clamped one.
    struct Case {
        nlohmann::json value;
        std::optional<int64_t> expected;
    } cases[] = {{30, 30},
                 {"45", 45},
                 {12.0, 12},
                 {12.5, std::nullopt},
                 {"soon", std::nullopt},
                 {"12s", std::nullopt},
                 {true, std::nullopt},
                 {nlohmann::json(), std::nullopt},
                 {1e300, std::nullopt},
                 {18446744073709551615ull, std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ((ConfigValue{c.value, ValueSource::Remote}.LongValue()), c.expected) << c.value;
}

TEST_F(LocalServicesTest, OnlyWebAndStoreLinksAreOpened) {
    // The scheme is matched without regard to case, as HTTPS shows.
    for (const char* ok : {"https://example.com/page", "http://example.com", "HTTPS://a.b",
                           "market://details?id=com.example.game"})
        EXPECT_TRUE(IsOpenableLink(ok)) << ok;
    // Besides other schemes, this covers a scheme with nothing after it, text with no scheme, and
    // a space or line break inside an otherwise good link.
    for (const char* bad :
         {"file:///etc/passwd", "javascript:alert(1)", "intent://x#Intent;end", "ftp://example.com",
          "https:", "example.com", "", "https://example.com/\nx", "https://exa mple.com"})
        EXPECT_FALSE(IsOpenableLink(bad)) << bad;
    EXPECT_FALSE(OpenLink("file:///etc/passwd"));
    // One line in all, from OpenLink; the IsOpenableLink calls above log nothing.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("only http, https and market"), std::string::npos);
}

TEST_F(LocalServicesTest, HouseAdsLoadAfterTheirDelayAndFailAsTheSettingsSay) {
    LocalAdvertising& ads = UseAds(R"({
        "interstitial": {"loadDelaySeconds": 0.5},
        "rewarded": {"fill": 0},
        "banner": {"neverLoads": true}})");
    Heard interstitial, rewarded, banner;
    AdId i = ads.Load(AdFormat::Interstitial, "unit", interstitial.Listener());
    AdId r = ads.Load(AdFormat::Rewarded, "unit", rewarded.Listener());
    AdId b = ads.Load(AdFormat::Banner, "unit", banner.Listener());
    // Showing too early is reported to the listener but does not cancel the load, so "loaded"
    // still follows in the events below.
    ads.Show(i);  // not ready yet
    // The delay of 0.5 s is 30 frames: after 20 the ad is not ready, after 35 it is.
    Frames(20);
    EXPECT_FALSE(ads.IsLoaded(i));
    Frames(15);
    EXPECT_TRUE(ads.IsLoaded(i));
    // Ten more seconds, to show that neverLoads means neither a loaded nor a failed event, unlike
    // a fill of 0, which does report a failure.
    Frames(600);
    EXPECT_FALSE(ads.IsLoaded(b));
    EXPECT_EQ(interstitial.events,
              (std::vector<std::string>{"show failed: The ad is not ready", "loaded"}));
    EXPECT_EQ(rewarded.events, (std::vector<std::string>{"load failed: No fill"}));
    EXPECT_TRUE(banner.events.empty());
    ads.Release(r);
    EXPECT_FALSE(ads.IsLoaded(r));

    // A mistyped setting keeps its default, with a line naming it.
    LocalAdvertising damaged(Write("bad.json", R"({"rewarded": {"fill": "all"}})"));
    EXPECT_EQ(damaged.settings(AdFormat::Rewarded).fill, 1);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("rewarded.fill"), std::string::npos);
}

TEST_F(LocalServicesTest, ARewardedHouseAdPaysAtTheEndOfItsCountdownAndClosesOnlyThen) {
    LocalAdvertising& ads =
        UseAds(R"({"rewarded": {"loadDelaySeconds": 0, "countdownSeconds": 2}})");
    // Gives the scene an event system, so that the injected pointer presses can reach the ad
    // screen's close button.
    Scenes::Active().CreateObject("EventSystem")->AddComponent<EventSystem>();
    Heard watched, skipped;
    AdId full = ads.Load(AdFormat::Rewarded, "unit", watched.Listener());
    AdId early = ads.Load(AdFormat::Rewarded, "unit", skipped.Listener());
    Frames(2);
    ads.Show(full);
    Frames(2);
    GameObject* screen = ads.screen(full);
    ASSERT_TRUE(screen);
    auto* house = screen->GetComponent<HouseAdScreen>();
    // Press and release are both injected before any frame runs; the two frames then let the tap
    // be handled.
    auto tapClose = [] {
        Input::InjectPointerDown(0, {635, 1195});  // the close control's place, top right
        Input::InjectPointerUp(0, {635, 1195});
        Frames(2);
    };
    tapClose();  // nothing there yet
    EXPECT_TRUE(ads.screen(full));
    // With the 2 frames after Show and the 2 in tapClose this makes 62, about half of the 120
    // frames the countdown takes, so there is no reward yet.
    Frames(58);
    EXPECT_EQ(watched.events, (std::vector<std::string>{"loaded", "opened"}));
    EXPECT_FALSE(house->closeButton->activeSelf());
    // Now 127 frames, just past the countdown's 120: the reward and the close button have both
    // arrived, while closing still waits for the tap.
    Frames(65);
    EXPECT_TRUE(house->closeButton->activeSelf());
    EXPECT_EQ(watched.events, (std::vector<std::string>{"loaded", "opened", "reward"}));
    tapClose();
    Frames(1);
    EXPECT_EQ(watched.events, (std::vector<std::string>{"loaded", "opened", "reward", "closed"}));
    EXPECT_FALSE(ads.IsLoaded(full));  // shown once

    // The second ad was loaded with the first and is still ready. Escape comes about half a second
    // into its countdown and ends it without a reward; the 200 frames that follow are longer than
    // the whole countdown, so a late reward would be seen.
    ads.Show(early);
    Frames(30);
    Input::InjectKeyDown(KeyCode::Escape);
    Frames(3);
    Input::InjectKeyUp(KeyCode::Escape);
    Frames(200);
    EXPECT_EQ(skipped.events, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(LocalServicesTest, WithoutAVibrationDeviceHapticsDoNothingAndSaySoOnce) {
    std::vector<std::string> lines;
    // Collects ordinary lines as well as errors, since the flag is ignored. The listener refers to
    // a local variable and is removed before that goes away.
    Debug::SetListener([&](bool, const std::string& line) { lines.push_back(line); });
    LocalHaptics haptics;  // headless: no device is opened
    haptics.Initialize();
    haptics.Play(HapticType::Medium);
    haptics.Play(HapticType::Failure);
    Debug::SetListener(nullptr);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return l.find("No vibration device") != std::string::npos;
                            }),
              1);
}

TEST_F(LocalServicesTest, TheLocalStoreAnswersAfterItsDelayAsItsSettingsSay) {
    struct Case {
        const char* name;
        const char* settings;
        const char* product;
        bool ok;
        const char* reason;
    };
    const Case cases[] = {
        {"sold", R"({"delaySeconds": 0.5, "prices": {"no_ads": 1.99}})", "no_ads", true, ""},
        {"not listed", R"({"prices": {"no_ads": 1.99}})", "coins", false,
         "The store does not sell coins"},
        {"declined", R"({"fails": true, "failReason": "Card declined", "prices": {"no_ads": 2}})",
         "no_ads", false, "Card declined"},
        {"damaged file", "{nope", "no_ads", false, "The store does not sell no_ads"},
    };
    for (const Case& c : cases) {
        // Each case rewrites billing.json and replaces the installed store, so no settings carry
        // over to the next one.
        auto store = std::make_unique<LocalBilling>(Write("billing.json", c.settings));
        LocalBilling& billing = *store;
        Services::Use(std::move(store));
        std::vector<PurchaseResult> answers;
        billing.Purchase(c.product, [&](const PurchaseResult& r) { answers.push_back(r); });
        EXPECT_TRUE(answers.empty()) << c.name << ": never inside the call";
        // Stops two frames short of the delay: 0.5 s is 30 frames, so 28 run here and the 4 below
        // bring it to 32. The delay is read back from the store because the other cases leave it
        // at its default, and at least one frame is run however short it is.
        Frames(std::max(1, static_cast<int>(billing.settings().delaySeconds * 60) - 2));
        EXPECT_TRUE(answers.empty()) << c.name << ": not before its delay";
        Frames(4);
        // Asserted rather than expected, because the next lines index the first answer.
        ASSERT_EQ(answers.size(), 1u) << c.name;
        EXPECT_EQ(answers[0].ok, c.ok) << c.name;
        EXPECT_EQ(answers[0].reason, c.reason) << c.name;
    }
    // A price comes straight from the settings, with no frames run and no store installed in
    // Services.
    EXPECT_EQ(LocalBilling(Write("prices.json", R"({"prices": {"no_ads": 1.99}})")).Price("no_ads"),
              1.99);
}
