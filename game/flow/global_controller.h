#pragma once
#include <functional>
#include <string>

#include "game/flow/success_event.h"
#include "platform/core/component.h"
#include "platform/math/vector2.h"

namespace game {

// Run-wide settings and counters, and the one door to advertisements, store pages and social
// links. The statics live until the program ends (they outlast every scene reload); nothing
// here is saved by this class.
class GlobalController : public platform::Behaviour {
public:
    static GlobalController* Instance() { return instance.get(); }

    static inline platform::Vector2 ScreenResolution{1280, 720};
    static inline float StageCameraSize = 5;
    static inline platform::Vector2 FixedStageResolution{720, 1280};
    static inline bool IsTutDone = false;
    static inline bool IsHapticOn = false;
    static inline bool IsSoundOn = false;
    static inline bool IsDailyShown = false;
    static inline int LoginDay = 0;
    static inline bool IsRated = false;
    static inline int PlayTimes = 0;
    static inline float ScreenRatio = 0;
    static inline int LossTimes = 0;
    static inline int TotalDistance = 0;
    static inline int ReplayingLevel = 0;  // template to replay after the next reload, 0 for none
    // "Splash" once the splash scene has run; "Game3D" when the game scene was started directly.
    static inline std::string StartSceneName = "Game3D";

    // Developer mode: every item unlocked, rewards at once, no interstitials, 10000 coins.
    bool ForTesting = false;
    // Run-time: the joystick moves the imposter instead of taps.
    bool IsUsingJoystick = false;
    platform::Vector2 fixedScreenResolution{0, 0};  // (0, 0) leaves the resolution alone
    bool isFullscreen = false;

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
        v("ForTesting", ForTesting);
        v("fixedScreenResolution", fixedScreenResolution);
        v("isFullscreen", isFullscreen);
    }

    // The visible stage area in world units.
    static platform::Vector2 ScreenSize();

    void Awake() override;

    // Banners are run by the advertising controller itself.
    void ShowBanner() {}
    void HideBanner() {}
    void ShowInterstitial();
    // Invokes `reward` once the player has earned it.
    void ShowRewardedVideo(SuccessEvent reward);
    // Runs `step` once no advertisement covers the screen (at once when none does).
    static void WhenNoAdIsOpen(std::function<void()> step);
    void ShareScore(SuccessEvent) {}
    void RateGame();
    void MoreGames();
    void ShowLeaderboard();
    void LikePageInstagram(const MissionSuccessEvent* e);
    void FollowTwitter(const MissionSuccessEvent* e);
    void SubscribeYoutube(const MissionSuccessEvent* e);
    void LikePageFacebook(const MissionSuccessEvent* e);
    // Buys no-ads from the store: `bought` runs once the store says it went through, then a
    // `purchase` event; `failed` hears the store's reason otherwise. Bought already, nothing is
    // charged again; a second request while one is at the store is dropped.
    void PurchaseNoAds(SuccessEvent bought,
                       std::function<void(const std::string& reason)> failed = nullptr);
    // No store restores purchases: the event is kept by nobody and never invoked.
    void RestorePurchase(SuccessEvent) {}

private:
    static inline platform::Ref<GlobalController> instance;
    bool purchasing = false;
};

}  // namespace game
