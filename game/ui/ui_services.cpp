#include "game/ui/ui_services.h"

#include <algorithm>
#include <vector>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"

namespace game {

namespace {

// The first unlocked entry of the list whose ID the player does not own yet.
bool AnyUnownedUnlocked(const std::vector<ShopItemData>& items, const std::vector<int>& owned) {
    return std::any_of(items.begin(), items.end(), [&](const ShopItemData& item) {
        return item.IsUnlocked() && std::find(owned.begin(), owned.end(), item.ID) == owned.end();
    });
}

}  // namespace

// The controllers these answers come from are not in the game yet; until each arrives the UI
// behaves as it does without it: no sound controller plays nothing, no stage controller gives
// no stars. Saved data and the catalogue come from the economy's controllers.

bool UiServices::IsUsingJoystick() {
    return false;
}

int UiServices::ProgressStars(float) {
    return 0;
}

std::optional<int> UiServices::SavedCoins() {
    if (DataController* data = DataController::Instance()) return data->Data.Coin;
    return std::nullopt;
}

std::optional<int> UiServices::SavedLevel() {
    if (DataController* data = DataController::Instance()) return data->Data.Level;
    return std::nullopt;
}

bool UiServices::HasUnownedUnlockedItem() {
    AssetController* assets = AssetController::Instance();
    DataController* data = DataController::Instance();
    if (!assets || !data) return false;
    return AnyUnownedUnlocked(assets->ListSkinItemData, data->Data.SkinIDs) ||
           AnyUnownedUnlocked(assets->ListWeaponItemData, data->Data.WeaponIDs);
}

void UiServices::PlayButtonSound(platform::AudioClip*) {}

void UiServices::SetSoundOn(bool) {}

void UiServices::ShowBanner() {}

void UiServices::HideBanner() {}

void UiServices::PurchaseNoAds(std::function<void()>) {}

void UiServices::SetNoAdsBought() {
    DataController* data = DataController::Instance();
    if (!data) return;
    data->Stats.NoAds = true;
    data->SaveStats();
}

void UiServices::RateGame() {}

void UiServices::LikePageFacebook() {}

void UiServices::RestorePurchase() {}

}  // namespace game
