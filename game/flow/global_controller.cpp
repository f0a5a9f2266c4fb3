#include "game/flow/global_controller.h"

#include "game/economy/data_controller.h"
#include "game/economy/pref_keys.h"
#include "game/flow/constants.h"
#include "game/flow/screen_controller.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/math/checked_cast.h"
#include "platform/prefs/prefs.h"
#include "platform/render/screen.h"
#include "platform/tween/tweens.h"

namespace game {

namespace {

constexpr int kTweenCapacity = 2000;

// The advertising controller is the door's far side; until it exists no advertisement can be
// shown, so an interstitial is skipped and a rewarded video earns nothing.
void RequestInterstitial() {}
void RequestRewardedVideo(const SuccessEvent&) {
    platform::Debug::Log("Rewarded video is not available");
}

}  // namespace

platform::Vector2 GlobalController::ScreenSize() {
    return {StageCameraSize * 2 * ScreenAspect(), StageCameraSize * 2};
}

void GlobalController::Awake() {
    instance = this;
    ScreenRatio = ScreenAspect();
    platform::Tweens::Init(kTweenCapacity);
    platform::Application::targetFrameRate = 60;
    // Haptics need no set-up here: the game plays no haptic effect, only keeps the setting.
    if (fixedScreenResolution.x * fixedScreenResolution.y != 0)
        platform::Screen::SetResolution(platform::SaturatingCast<int>(fixedScreenResolution.x),
                                        platform::SaturatingCast<int>(fixedScreenResolution.y),
                                        isFullscreen);
}

void GlobalController::ShowInterstitial() {
    DataController* data = DataController::Instance();
    if (ForTesting || (data && data->Stats.NoAds)) return;
    RequestInterstitial();
}

void GlobalController::ShowRewardedVideo(SuccessEvent reward) {
    if (ForTesting) {
        reward.Invoke();
        return;
    }
    RequestRewardedVideo(reward);
}

void GlobalController::RateGame() {
    IsRated = true;
    platform::Prefs::SetInt(PrefKeys::RateGame, 1);
    platform::Application::OpenURL(Constants::AppURL);
}

void GlobalController::MoreGames() {
    platform::Application::OpenURL(Constants::StoreURL);
}

// The local build has no platform leaderboard: its user is never signed in.
void GlobalController::ShowLeaderboard() {}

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
