/*
 * Loads, shows and tracks ads through the platform's advertising service and logs their outcomes
 * as "ad" events. A full-screen ad enters openAds when it is asked to show and leaves through Gone
 * when it closes or fails; while any entry remains, further full-screen requests are refused and
 * queued steps wait. Rewarded ads also keep their request in shownRewards under the ad's own id,
 * so a replacement can load while the earlier ad is still on screen. Service callbacks reach the
 * controller through a Ref that they test first, since they may arrive after it is gone.
 */
#include "game/services/ads_controller.h"

#include "game/economy/data_controller.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"
#include "platform/core/time.h"
#include "platform/services/services.h"

namespace game {

using platform::AdFormat;
using platform::AdId;
using platform::Services;

namespace {

void EmitAd(AdFormat format, const char* outcome) {
    platform::EventLog::Emit("ad",
                             {{"kind", platform::AdFormatName(format)}, {"outcome", outcome}});
}

}  // namespace

void AdsController::Awake() {
    instance = this;
}

// The game ending with an ad on screen takes the ad with it.
void AdsController::OnDestroy() {
    // Clears the pointer only if it still refers to this object, so a later instance stays
    // reachable.
    if (instance.get() == this) instance = nullptr;
    for (const auto& [ad, open] : openAds)
        if (open.shown) EmitAd(open.format, "closed");
}

void AdsController::Start() {
    platform::Advertising& ads = Services::ads();
    ads.Initialize([] {});
    ads.SetConsent(true);
    RequestRewardBasedVideo();
    // Only the interstitial depends on the no-ads purchase; rewarded ads are requested regardless.
    if (!NoAds()) LoadInterstitial(false);
}

// Without a data controller this answers false, so ads stay allowed.
bool AdsController::NoAds() const {
    DataController* data = DataController::Instance();
    return data && data->Stats.NoAds;
}

// Builds a listener with the load outcomes only; the caller adds the show callbacks. Meant for the
// two full-screen formats, as any format other than Interstitial is compared with the rewarded id.
platform::AdListener AdsController::LoadReports(AdFormat format, const AdSlot& slot) {
    platform::Ref<AdsController> self = this;
    platform::AdListener l;
    // Only the current ad of the format reports: a replaced one that loads late is no news.
    auto current = [self, format, slot]() {
        AdsController* ads = self.get();
        if (!ads) return false;
        // If ad 3 has been replaced by ad 4, a late report for 3 finds 4 here and logs nothing.
        AdId now = format == AdFormat::Interstitial ? ads->interstitial : ads->rewardBasedVideo;
        return now == *slot;
    };
    l.onLoaded = [current, format] {
        if (current()) EmitAd(format, "loaded");
    };
    l.onFailedToLoad = [current, format](const std::string&) {
        if (current()) EmitAd(format, "load_failed");
    };
    return l;
}

void AdsController::LoadInterstitial(bool) {
    platform::Advertising& ads = Services::ads();
    if (interstitial) ads.Release(interstitial);
    // The callbacks must be built before Load returns the id, so they share this slot, which is
    // filled in afterwards.
    auto slot = std::make_shared<AdId>(0);
    platform::AdListener l = LoadReports(AdFormat::Interstitial, slot);
    platform::Ref<AdsController> self = this;
    l.onOpened = [self, slot] {
        if (self) self->Opened(*slot);
    };
    l.onClosed = [self, slot] {
        EmitAd(AdFormat::Interstitial, "closed");
        if (self) self->Gone(*slot);
    };
    l.onFailedToShow = [self, slot](const std::string&) {
        EmitAd(AdFormat::Interstitial, "show_failed");
        if (self) self->Gone(*slot);
    };
    interstitial = *slot = ads.Load(AdFormat::Interstitial, adUnitInterstitialID, std::move(l));
}

// Replaces the current rewarded ad with a newly loading one. Requests already shown are
// unaffected, because their callbacks carry the old id in their own slot.
void AdsController::RequestRewardBasedVideo() {
    platform::Advertising& ads = Services::ads();
    if (rewardBasedVideo) ads.Release(rewardBasedVideo);  // one on screen lives until it closes
    auto slot = std::make_shared<AdId>(0);
    platform::AdListener l = LoadReports(AdFormat::Rewarded, slot);
    platform::Ref<AdsController> self = this;
    l.onOpened = [self, slot] {
        if (self) self->Opened(*slot);
    };
    l.onEarnedReward = [self, slot] {
        if (self) self->OnReward(*slot);
    };
    l.onClosed = [self, slot] {
        if (self) self->OnRewardClosed(*slot);
    };
    l.onFailedToShow = [self, slot](const std::string&) {
        if (self) self->OnRewardShowFailed(*slot);
    };
    rewardBasedVideo = *slot = ads.Load(AdFormat::Rewarded, adUnitRewardID, std::move(l));
}

void AdsController::LoadBanner() {
    platform::Ref<AdsController> self = this;
    platform::AdListener l;
    l.onLoaded = [self] {
        if (self) self->HandleOnAdLoaded();
    };
    l.onFailedToLoad = [self](const std::string& reason) {
        if (self) self->HandleOnAdFailedToLoad(reason);
    };
    banner = Services::ads().Load(AdFormat::Banner, adUnitBannerID, std::move(l));
}

void AdsController::HandleOnAdLoaded() {
    isBannerLoaded = true;
    EmitAd(AdFormat::Banner, "loaded");
}

void AdsController::HandleOnAdFailedToLoad(const std::string&) {
    platform::Debug::LogError("Ads failed to load");
    EmitAd(AdFormat::Banner, "load_failed");
}

void AdsController::ShowBanner() {
    if (NoAds()) return;
    if (banner)
        Services::ads().Show(banner);
    else
        LoadBanner();
}

void AdsController::HideBanner() {
    if (banner) Services::ads().Hide(banner);
}

// The checks run in order and the first that fails names the logged outcome. Only the "not_loaded"
// case starts a new load.
void AdsController::ShowInterstitial(float) {
    if (NoAds()) {
        EmitAd(AdFormat::Interstitial, "no_ads");
        return;
    }
    if (IsAdOpen()) {
        EmitAd(AdFormat::Interstitial, "ad_open");
        return;
    }
    float now = platform::Time::realtimeSinceStartup();
    if (TooSoonForInterstitial(now)) {
        EmitAd(AdFormat::Interstitial, "too_soon");
        return;
    }
    if (!IsInterstitialLoaded()) {
        LoadInterstitial(false);
        EmitAd(AdFormat::Interstitial, "not_loaded");
        return;
    }
    // The interval counts from this request, not from the moment the ad opens.
    lastShownAt = now;
    Show(AdFormat::Interstitial, interstitial);
}

// With TimeShowAds = 30, an interstitial at 100 and a reward closed at 120, a request at 140 is
// too soon (only 20 since the reward) and one at 150 passes. lastShownAt starts at 0, so the first
// interstitial also waits until the clock reaches the interval. The negated comparisons make a NaN
// count as too soon.
bool AdsController::TooSoonForInterstitial(float now) const {
    if (!(now - lastShownAt >= TimeShowAds)) return true;
    return lastRewardClosedAt && !(now - *lastRewardClosedAt >= TimeShowAds);
}

void AdsController::ShowRewardAd(SuccessEvent onComplete) {
    // A refusal here drops onComplete and requests no new ad.
    if (IsAdOpen()) {
        EmitAd(AdFormat::Rewarded, "ad_open");
        return;
    }
    if (IsRewardedVideoLoaded()) {
        // Recorded before Show, so a callback arriving during that call already finds the request.
        shownRewards[rewardBasedVideo] = {std::move(onComplete), false};
        Show(AdFormat::Rewarded, rewardBasedVideo);
    } else {
        EmitAd(AdFormat::Rewarded, "not_loaded");
    }
    RequestRewardBasedVideo();
}

// The "shown" line comes when the network opens the ad, so one that fails to show is never
// reported as shown.
void AdsController::Show(AdFormat format, AdId ad) {
    // The entry exists before the network opens the ad, so IsAdOpen blocks a second one straight
    // away.
    openAds[ad] = {format};
    Services::ads().Show(ad);
}

void AdsController::Opened(AdId ad) {
    auto it = openAds.find(ad);
    // Repeated openings, or one for an ad already gone, are not logged again.
    if (it == openAds.end() || it->second.shown) return;
    it->second.shown = true;
    EmitAd(it->second.format, "shown");
}

void AdsController::WhenNoAdIsOpen(std::function<void()> step) {
    if (IsAdOpen())
        afterAds.push_back(std::move(step));
    else
        step();
}

void AdsController::Gone(AdId ad) {
    // An unknown or repeated id changes nothing, and the queue waits while another ad is open.
    if (openAds.erase(ad) == 0 || IsAdOpen()) return;
    // The queue is moved out first because a step may call WhenNoAdIsOpen and append to afterAds,
    // which would invalidate a loop running over it.
    std::vector<std::function<void()>> steps = std::move(afterAds);
    afterAds.clear();
    for (const auto& step : steps) step();
}

// A network may report a reward twice, or after its screen has closed: only the first report
// while the screen is up pays.
void AdsController::OnReward(AdId ad) {
    auto it = shownRewards.find(ad);
    if (it == shownRewards.end() || it->second.paid) {
        platform::Debug::Log(it == shownRewards.end()
                                 ? "Rewarded ad reported a reward after it closed; nothing is paid"
                                 : "Rewarded ad reported its reward again; it was paid once");
        EmitAd(AdFormat::Rewarded, "reward_ignored");
        return;
    }
    // Marked before the handler runs, so a second report arriving during it is ignored.
    it->second.paid = true;
    // A copy, so the handler stays valid even if the map entry is erased while it runs.
    SuccessEvent reward = it->second.onComplete;  // the handler may ask for another ad
    EmitAd(AdFormat::Rewarded, "rewarded");
    reward.Invoke();
    RequestRewardBasedVideo();
}

void AdsController::OnRewardClosed(AdId ad) {
    // Erasing the request makes a second close a no-op and turns any later reward report into
    // "reward_ignored".
    if (shownRewards.erase(ad) == 0) return;
    // Set before Gone, so a queued step that asks for an interstitial is already held to the new
    // interval.
    lastRewardClosedAt = platform::Time::realtimeSinceStartup();
    EmitAd(AdFormat::Rewarded, "closed");
    RequestRewardBasedVideo();
    Gone(ad);
}

// Leaves lastRewardClosedAt alone, so a failed show does not delay interstitials. Queued steps
// still run through Gone, but the reward is not paid.
void AdsController::OnRewardShowFailed(AdId ad) {
    if (shownRewards.erase(ad) == 0) return;
    EmitAd(AdFormat::Rewarded, "show_failed");
    Gone(ad);
}

bool AdsController::IsRewardedVideoLoaded() const {
    return rewardBasedVideo && Services::ads().IsLoaded(rewardBasedVideo);
}

bool AdsController::IsInterstitialLoaded() const {
    return interstitial && Services::ads().IsLoaded(interstitial);
}

}  // namespace game
