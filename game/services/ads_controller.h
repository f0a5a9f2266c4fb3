#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/flow/success_event.h"
#include "platform/core/component.h"
#include "platform/services/advertising.h"

namespace game {

// Keeps one banner, one interstitial and one rewarded advertisement of the advertising
// service, spaces interstitials at least TimeShowAds apart (from the last interstitial and from
// the close of the last rewarded ad), never opens one full-screen ad over another, and turns a
// rewarded advertisement watched to its end into its request's success event, exactly once.
// Reached through the global controller's door, never by game code directly. Lives on the
// persistent object, so the interval holds across the scene reloads between levels.
class AdsController : public platform::Behaviour {
public:
    static AdsController* Instance() { return instance.get(); }

    std::string adUnitBannerID = "house-banner";
    std::string adUnitInterstitialID = "house-interstitial";
    std::string adUnitRewardID = "house-rewarded";
    // Least seconds between two interstitials; set by the remote configuration.
    float TimeShowAds = 0;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("adUnitBannerID", adUnitBannerID);
        v("adUnitInterstitialID", adUnitInterstitialID);
        v("adUnitRewardID", adUnitRewardID);
    }

    void Awake() override;
    void Start() override;  // the service's start-up, once
    void OnDestroy() override;

    // Shows the loaded interstitial when no-ads is not bought and the interval has passed; a
    // request that cannot show is dropped (and an unloaded one asks for a new ad). The delay
    // is not used.
    void ShowInterstitial(float delay);
    // Shows the loaded rewarded advertisement; onComplete runs once the player has watched it
    // to its end. Nothing happens for the player when none is loaded. Either way a fresh one is
    // asked for.
    void ShowRewardAd(SuccessEvent onComplete);
    void ShowBanner();
    void HideBanner();
    // Runs `step` once no full-screen ad is on screen: at once when none is, else right after
    // the last one closes (a reward's follow-up waits for the player to close its ad).
    void WhenNoAdIsOpen(std::function<void()> step);
    bool IsAdOpen() const { return !openAds.empty(); }

    float lastTimeShowAd() const { return lastShownAt; }
    bool IsRewardedVideoLoaded() const;
    bool IsInterstitialLoaded() const;

private:
    // A shown rewarded advertisement's request: the reward handler and the close handler.
    struct RewardRequest {
        SuccessEvent onComplete;
        bool paid = false;
    };
    using AdSlot = std::shared_ptr<platform::AdId>;  // filled once the ad is made

    void LoadBanner();
    void LoadInterstitial(bool showRightAway);
    void RequestRewardBasedVideo();
    void HandleOnAdLoaded();
    void HandleOnAdFailedToLoad(const std::string& reason);
    void OnReward(platform::AdId ad);
    void OnRewardClosed(platform::AdId ad);
    void OnRewardShowFailed(platform::AdId ad);
    void Show(platform::AdFormat format, platform::AdId ad);
    void Opened(platform::AdId ad);
    // The ad has left the screen (closed, or it could not be shown).
    void Gone(platform::AdId ad);
    bool TooSoonForInterstitial(float now) const;
    // Load outcomes of the current ad of a format, as events.
    platform::AdListener LoadReports(platform::AdFormat format, const AdSlot& slot);
    bool NoAds() const;

    static inline platform::Ref<AdsController> instance;
    platform::AdId banner = 0;
    platform::AdId interstitial = 0;
    platform::AdId rewardBasedVideo = 0;
    bool isBannerLoaded = false;
    float lastShownAt = 0;
    std::optional<float> lastRewardClosedAt;
    std::map<platform::AdId, RewardRequest> shownRewards;
    // Full-screen ads asked to show and not yet gone; `shown` once the network opened one.
    struct OpenAd {
        platform::AdFormat format;
        bool shown = false;
    };
    std::map<platform::AdId, OpenAd> openAds;
    std::vector<std::function<void()>> afterAds;
};

}  // namespace game
