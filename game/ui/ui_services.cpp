#include "game/ui/ui_services.h"

namespace game {

// The controllers these answers come from are not in the game yet; until each arrives the UI
// behaves as it does without it: no sound controller plays nothing, no saved data shows no
// balance, no stage controller gives no stars.

bool UiServices::IsUsingJoystick() {
    return false;
}

int UiServices::ProgressStars(float) {
    return 0;
}

std::optional<int> UiServices::SavedCoins() {
    return std::nullopt;
}

std::optional<int> UiServices::SavedLevel() {
    return std::nullopt;
}

bool UiServices::HasUnownedUnlockedItem() {
    return false;
}

void UiServices::PlayButtonSound(platform::AudioClip*) {}

void UiServices::SetSoundOn(bool) {}

void UiServices::ShowBanner() {}

void UiServices::HideBanner() {}

void UiServices::PurchaseNoAds(std::function<void()>) {}

void UiServices::SetNoAdsBought() {}

void UiServices::RateGame() {}

void UiServices::LikePageFacebook() {}

void UiServices::RestorePurchase() {}

}  // namespace game
