#include <set>

#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/services/house_ad_screen.h"
#include "services_world.h"

using namespace game;
using platform::AdFormat;
using platform::AdId;
using platform::Input;
using platform::KeyCode;

namespace {

// Rounds to the nearest whole frame, because a plain cast could lose one to float error. 1.2 s
// gives 72 frames, and 2.0f / 60 gives 2.
void Play(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i)
        platform::Engine::Frame(1.0f / 60);
}
// Key down and key up are kept two frames apart, so that frames run with the key held and the
// press is not lost between them.
void PressBack() {
    Input::InjectKeyDown(KeyCode::Escape);
    Play(2.0f / 60);
    Input::InjectKeyUp(KeyCode::Escape);
    Play(2.0f / 60);
}
void TapClose() {
    Input::InjectPointerDown(0, {635, 1195});  // the close control, top right
    Play(2.0f / 60);
    Input::InjectPointerUp(0, {635, 1195});
    Play(2.0f / 60);
}

class AdsTest : public ServicesWorld {
protected:
    // A reward request whose payments are counted.
    SuccessEvent Counting() {
        // The listener holds a pointer to this fixture, so the event must not be invoked after the
        // test has ended.
        SuccessEvent e;
        e.AddListener([this] { ++paid; });
        return e;
    }
    // The outcomes of `kind`'s ad events, without the loads.
    std::vector<std::string> Outcomes(const std::string& kind) const {
        // Kinds and outcomes are two lists taken from the same events, so index i in both means
        // the same event and the order of logging is kept.
        std::vector<std::string> kinds = Events("ad", "kind"), outcomes = Events("ad", "outcome");
        std::vector<std::string> out;
        for (size_t i = 0; i < kinds.size(); ++i)
            if (kinds[i] == kind && outcomes[i] != "loaded") out.push_back(outcomes[i]);
        return out;
    }
    int paid = 0;
};

// An advertising network whose events the test sends itself, as a misbehaving SDK might.
class ScriptedNetwork : public platform::Advertising {
public:
    void Initialize(std::function<void()>) override {}
    void SetConsent(bool) override {}
    // The ad counts as loaded at once and no callback is fired. The listener is stored under the
    // id returned, so the test can later send events for that very ad.
    AdId Load(AdFormat, const std::string&, platform::AdListener l) override {
        listeners[next] = std::move(l);
        loaded.insert(next);
        return next++;
    }
    bool IsLoaded(AdId ad) const override { return loaded.count(ad) > 0; }
    // Showing uses up the ad, so IsLoaded turns false, while its listener stays in the map for
    // events that come late.
    void Show(AdId ad) override {
        loaded.erase(ad);
        shown.push_back(ad);
    }
    void Hide(AdId) override {}
    void Release(AdId) override {}
    std::map<AdId, platform::AdListener> listeners;
    std::set<AdId> loaded;
    std::vector<AdId> shown;
    AdId next = 1;
};

}  // namespace

// One row of the reward test: the provider's behaviour, the player's actions, and the payment
// count and log they must lead to.
struct RewardCase {
    const char* name;
    const char* rewarded;  // the provider's settings for rewarded ads
    // A plain function pointer, so the lambdas in the table can't capture anything and have to use
    // the free helpers above.
    void (*player)();      // what the player does once the ad is asked for
    int paid;
    std::vector<std::string> outcomes;
};

class RewardTest : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardTest, ARewardIsPaidOnlyForAnAdWatchedToItsEnd) {
    const RewardCase& c = GetParam();
    nlohmann::json rewarded = {{"loadDelaySeconds", 0.2}, {"countdownSeconds", 1}};
    // Keys in the case replace or extend the defaults and the rest stay, so "{}" keeps the 0.2 s
    // load and the 1 s countdown.
    rewarded.merge_patch(nlohmann::json::parse(c.rewarded));
    UseAds(nlohmann::json{{"rewarded", rewarded}}.dump());
    Start();
    // Longer than the 0.2 s load delay, so where the case allows loading, an ad is ready when the
    // reward is asked for.
    Seconds(0.5f);
    AdsController::Instance()->ShowRewardAd(Counting());
    c.player();
    EXPECT_EQ(paid, c.paid);
    EXPECT_EQ(Outcomes("rewarded"), c.outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Ads, RewardTest,
    ::testing::Values(
        RewardCase{"Watched",
                   "{}",
                   [] {
                       Play(1.2f);
                       TapClose();
                   },
                   1,
                   {"shown", "rewarded", "closed"}},
        RewardCase{"ClosedEarly",
                   "{}",
                   [] {
                       Play(0.5f);
                       PressBack();
                       Play(1);
                   },
                   0,
                   {"shown", "closed"}},
        RewardCase{"FailsToShow", R"({"failToShow": true})", [] { Play(2); }, 0, {"show_failed"}},
        RewardCase{"NeverLoads", R"({"neverLoads": true})", [] { Play(2); }, 0, {"not_loaded"}},
        RewardCase{"FindsNoAd",
                   R"({"fill": 0})",
                   [] { Play(2); },
                   0,
                   {"load_failed", "not_loaded", "load_failed"}}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(AdsTest, ANetworkThatReportsTwiceOrLatePaysEachWatchedAdOnce) {
    auto network = std::make_unique<ScriptedNetwork>();
    ScriptedNetwork& net = *network;
    platform::Services::Use(std::move(network));
    Start();
    int first = 0, second = 0;
    SuccessEvent a, b;
    a.AddListener([&] { ++first; });
    b.AddListener([&] { ++second; });
    AdsController* ads = AdsController::Instance();
    ads->ShowRewardAd(a);
    ads->ShowRewardAd(b);  // refused: one ad is on screen already
    ASSERT_EQ(net.shown.size(), 1u);
    platform::AdListener& shownA = net.listeners[net.shown[0]];
    shownA.onOpened();
    shownA.onEarnedReward();
    shownA.onEarnedReward();  // reported twice
    shownA.onClosed();
    shownA.onEarnedReward();  // after its screen has gone
    ads->ShowRewardAd(b);
    ASSERT_EQ(net.shown.size(), 2u);
    platform::AdListener& shownB = net.listeners[net.shown[1]];
    shownB.onOpened();
    shownB.onEarnedReward();  // the second ad pays its own request
    shownB.onClosed();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(Outcomes("rewarded"),
              (std::vector<std::string>{"ad_open", "shown", "rewarded", "reward_ignored", "closed",
                                        "reward_ignored", "shown", "rewarded", "closed"}));
}

// A reward's follow-up waits for its ad to close, and no interstitial is laid over a rewarded ad
// or follows it within the interval.
TEST_F(AdsTest, AdsNeverStackAndTheRewardsFollowUpWaitsForTheClose) {
    UseAds(R"({"rewarded": {"loadDelaySeconds": 0.2, "countdownSeconds": 1},
               "interstitial": {"loadDelaySeconds": 0.2, "countdownSeconds": 0.5}})");
    Start();
    AdsController* ads = AdsController::Instance();
    ads->TimeShowAds = 30;
    for (int s = 0; s < 30; ++s) Frames(1, 1);  // the interval since the start has passed
    std::vector<std::string> steps;
    SuccessEvent reward;
    reward.AddListener([&] {
        steps.push_back("paid");
        ads->WhenNoAdIsOpen([&] { steps.push_back("follow-up"); });
    });
    ads->ShowRewardAd(reward);
    Play(1.2f);  // watched to its end: paid, still on screen
    EXPECT_EQ(steps, std::vector<std::string>{"paid"});
    ads->ShowInterstitial(0);  // the level's reload asks for one over it
    TapClose();
    EXPECT_EQ(steps, (std::vector<std::string>{"paid", "follow-up"}));
    ads->ShowInterstitial(0);  // within 30 s of the rewarded ad's close
    for (int s = 0; s < 30; ++s) Frames(1, 1);
    ads->ShowInterstitial(0);
    Play(0.1f);
    EXPECT_EQ(Outcomes("interstitial"), (std::vector<std::string>{"ad_open", "too_soon", "shown"}));
    EXPECT_EQ(Outcomes("rewarded"), (std::vector<std::string>{"shown", "rewarded", "closed"}));
}

TEST_F(AdsTest, InterstitialsKeepTheRemoteIntervalAndStopOnceNoAdsIsBought) {
    UseAds(R"({"interstitial": {"loadDelaySeconds": 0.2, "countdownSeconds": 0.5}})");
    UseRemoteValues("");  // no remote values: the interval stays 0
    Start();
    AdsController* ads = AdsController::Instance();
    EXPECT_EQ(ads->TimeShowAds, 0);
    Seconds(0.5f);
    ads->ShowInterstitial(0);  // any level change may show one
    PressBack();
    ads->ShowInterstitial(0);  // none is loaded again until asked
    Seconds(0.5f);
    ads->ShowInterstitial(0);
    PressBack();

    ads->TimeShowAds = 30;  // as the remote value sets it
    float shownAt = ads->lastTimeShowAd();
    ads->ShowInterstitial(0);  // within 30 s of the last
    for (int s = 0; s < 30; ++s) Frames(1, 1);
    ASSERT_GE(platform::Time::realtimeSinceStartup() - shownAt, 30);
    ads->ShowInterstitial(0);  // nothing was loaded after the last show
    Seconds(0.5f);
    ads->ShowInterstitial(0);
    Frames(1);  // the network opens it
    EXPECT_EQ(Outcomes("interstitial"),
              (std::vector<std::string>{"shown", "closed", "not_loaded", "shown", "closed",
                                        "too_soon", "not_loaded", "shown"}));

    DataController::Instance()->Stats.NoAds = true;
    ads->TimeShowAds = 0;
    ads->ShowInterstitial(0);
    ads->ShowBanner();
    EXPECT_EQ(Outcomes("interstitial").back(), "no_ads");
    Seconds(1);
    EXPECT_TRUE(Events("ad", "kind").back() != "banner");
}

TEST_F(AdsTest, AGameThatEndsWithAnAdOnScreenClosesItToo) {
    UseAds(R"({"interstitial": {"loadDelaySeconds": 0.2}})");
    UseRemoteValues("");  // no interval
    Start();
    Seconds(0.5f);
    AdsController::Instance()->ShowInterstitial(0);
    Play(0.1f);
    platform::Destroy(AdsController::Instance()->gameObject());  // the run ends
    Frames(1);
    EXPECT_EQ(Outcomes("interstitial"), (std::vector<std::string>{"shown", "closed"}));
}

TEST_F(AdsTest, WithNoAdsBoughtNoInterstitialLoadsButRewardsStillDo) {
    UseAds(R"({"rewarded": {"loadDelaySeconds": 0.2}, "interstitial": {"loadDelaySeconds": 0.2}})");
    platform::SceneManager::LoadScene("Services");
    // Set after the scene is loaded but before the frames below run, so the purchase is already
    // known while ads would be loading.
    DataController::Instance()->Stats.NoAds = true;
    Seconds(1);
    // The list holds every ad event, loads included. One second is five times either load delay,
    // so a lone rewarded entry shows that no interstitial load was reported.
    EXPECT_EQ(Events("ad", "kind"), (std::vector<std::string>{"rewarded"}));
    EXPECT_TRUE(AdsController::Instance()->IsRewardedVideoLoaded());
    EXPECT_FALSE(AdsController::Instance()->IsInterstitialLoaded());
}
