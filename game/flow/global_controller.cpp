/*
 * Applies the run-wide device settings at start and passes requests for advertisements, purchases,
 * store pages and the leaderboard on to whatever serves them. Test mode and the no-ads purchase
 * are looked at here, before an advertisement request reaches AdsController. A purchase is
 * answered through a callback, and the purchasing flag spans the time between request and answer.
 * Callers hand in what should happen next as events or functions, some of which run before the
 * call returns.
 */
#include "game/flow/global_controller.h"

#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "game/flow/constants.h"
#include "game/flow/screen_controller.h"
#include "game/services/ads_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/event_log.h"
#include "platform/math/checked_cast.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/services/services.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

constexpr int kTweenCapacity = 2000;
constexpr const char* kNoAdsProduct = "no_ads";

// The advertising controller is the door's far side; without it (a scene without the
// persistent object) an interstitial is skipped and a rewarded video earns nothing.
void RequestInterstitial() {
    if (AdsController* ads = AdsController::Instance()) ads->ShowInterstitial(0);
}
void RequestRewardedVideo(SuccessEvent reward) {
    if (AdsController* ads = AdsController::Instance())
        ads->ShowRewardAd(std::move(reward));
    else
        platform::Debug::Log("Rewarded video is not available");
}

}  // namespace

platform::Vector2 GlobalController::ScreenSize() {
    // StageCameraSize is half the visible height, hence the doubling: a size of 5 at an aspect of
    // 0.5 gives an area 5 wide and 10 high.
    return {StageCameraSize * 2 * ScreenAspect(), StageCameraSize * 2};
}

void GlobalController::Awake() {
    instance = this;
    ScreenRatio = ScreenAspect();
    platform::Tweens::Init(kTweenCapacity);
    platform::Application::targetFrameRate = 60;
    platform::Services::haptics().Initialize();
    // One zero side is enough to leave the resolution alone: (1080, 0) sets nothing.
    if (fixedScreenResolution.x * fixedScreenResolution.y != 0)
        platform::Screen::SetResolution(platform::SaturatingCast<int>(fixedScreenResolution.x),
                                        platform::SaturatingCast<int>(fixedScreenResolution.y),
                                        isFullscreen);
}

void GlobalController::ShowInterstitial() {
    DataController* data = DataController::Instance();
    // Without a data controller the purchase cannot be known, so the interstitial is requested as
    // for a player who has not bought no-ads.
    if (ForTesting || (data && data->Stats.NoAds)) return;
    RequestInterstitial();
}

void GlobalController::ShowRewardedVideo(SuccessEvent reward) {
    // NoAds is not consulted here: a player who bought it can still watch a video for its reward.
    if (ForTesting) {
        reward.Invoke();
        return;
    }
    RequestRewardedVideo(std::move(reward));
}

void GlobalController::PurchaseNoAds(SuccessEvent bought,
                                     std::function<void(const std::string&)> failed) {
    DataController* data = DataController::Instance();
    if (data && data->Stats.NoAds) {
        platform::Debug::Log("No ads is bought already; nothing is charged again");
        // The caller's success step runs again although nothing was bought this time, so it must
        // bear being repeated.
        bought.Invoke();
        return;
    }
    if (purchasing) {
        platform::Debug::Log("A purchase is at the store already");
        return;
    }
    // Set before the store is called, so that an answer arriving inside Purchase itself clears the
    // flag instead of being overwritten by it.
    purchasing = true;
    platform::Billing& store = platform::Services::billing();
    double price = store.Price(kNoAdsProduct);
    // The answer may come after this object is gone, so the callback holds a Ref and tests it; the
    // outcome is still passed on and logged then.
    platform::Ref<GlobalController> self = this;
    store.Purchase(kNoAdsProduct, [self, bought, failed, price](const platform::PurchaseResult& r) {
        // Cleared before the callbacks run, so that `failed` may start another purchase at once.
        if (self) self->purchasing = false;
        if (r.ok) bought.Invoke();  // saved before it is reported
        platform::EventLog::Emit("purchase",
                                 {{"item", kNoAdsProduct}, {"price", price}, {"ok", r.ok}});
        if (r.ok) return;
        platform::Debug::Log("The no-ads purchase failed: " + r.reason);
        if (failed) failed(r.reason);
    });
}

void GlobalController::WhenNoAdIsOpen(std::function<void()> step) {
    if (AdsController* ads = AdsController::Instance())
        ads->WhenNoAdIsOpen(std::move(step));
    else
        step();
}

void GlobalController::RateGame() {
    IsRated = true;
    platform::Prefs::SetInt(PrefKeys::RateGame, 1);
    platform::Application::OpenURL(Constants::AppURL);
}

void GlobalController::MoreGames() {
    platform::Application::OpenURL(Constants::StoreURL);
}

void GlobalController::ShowLeaderboard() {
    platform::Social& social = platform::Services::social();
    // A player who is not signed in sees nothing happen; no sign-in is started from here.
    if (social.IsSignedIn()) social.ShowLeaderboardUI();
}

// The number tells the listener which link was used: 0 here, then 1, 2 and 3 in the methods below.
// A null event is skipped.
void GlobalController::LikePageInstagram(const MissionSuccessEvent* e) {
    if (e) e->Invoke(0);
}

void GlobalController::FollowTwitter(const MissionSuccessEvent* e) {
    if (e) e->Invoke(1);
}

void GlobalController::SubscribeYoutube(const MissionSuccessEvent* e) {
    if (e) e->Invoke(2);
}

void GlobalController::LikePageFacebook(const MissionSuccessEvent* e) {
    if (e) e->Invoke(3);
    platform::Application::OpenURL(Constants::FacebookPageURL);
}

}  // namespace game
