#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/audio/audio_clip.h"

namespace game {
class ShopItemData;
}

namespace game {

// What the UI asks of the rest of the game: saved data, the catalogue, sound, the global
// controller and analytics. Every such call goes through here, so the UI reads as its own and
// the answer when a controller is absent (no sound controller, no saved data) is in one place.
class UiServices {
public:
    static bool IsUsingJoystick();
    // A level is being played: past its home screen and not yet over.
    static bool InPlay();
    // Leaves the level being played for its home screen again.
    static void RestartLevel();
    // Stars earned at this share of the goals.
    static int ProgressStars(float ratio);
    // The saved coin balance and level, when the saved-data controller exists.
    static std::optional<int> SavedCoins();
    static std::optional<int> SavedLevel();
    // A skin or weapon that is unlocked and that the player has not yet seen in the shop.
    static bool HasUnownedUnlockedItem();
    // Every unlocked skin and weapon counts as seen (the saved SkinIDs and WeaponIDs), saved
    // when one is new.
    static void NoteUnlockedItemsSeen();
    // Plays `clip`, else the sound controller's button sound; nothing without either.
    static void PlayButtonSound(platform::AudioClip* clip);
    // Plays `clip` once; nothing without it or the sound controller.
    static void PlaySound(platform::AudioClip* clip);
    static void SetSoundOn(bool on);
    static void ShowBanner();
    static void HideBanner();
    // Buys no-ads; `onFailed` hears why it did not go through.
    static void PurchaseNoAds(std::function<void()> onSuccess,
                              std::function<void(const std::string& reason)> onFailed);
    static void SetNoAdsBought();
    static void RateGame();
    static void LikePageFacebook();
    static void RestorePurchase();
    // Asks for a rewarded video; `reward` runs once, and only when the player has earned it.
    static void ShowRewardedVideo(std::function<void()> reward);
    // Puts the item on the imposters of the loaded stage.
    static void EquipOnImposters(const ShopItemData& item);
    static void LogClickShopCoin();
};

}  // namespace game
