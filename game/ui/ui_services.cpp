/*
 * Forwards the UI's questions and requests to the controllers that hold the state, looked up
 * through Instance() at the moment of the call, so no pointer to one is kept between calls.
 * HasUnownedUnlockedItem and NoteUnlockedItemsSeen share the saved SkinIDs and WeaponIDs: the
 * second adds what the first looks for, so afterwards the first answers false until another item
 * unlocks. Methods that change saved data also save it before they return. Success callbacks for
 * purchases and rewarded videos travel to the global controller inside a SuccessEvent.
 */
#include "game/ui/ui_services.h"

#include <algorithm>
#include <vector>

#include "game/economy/asset_controller.h"
#include "game/economy/data_controller.h"
#include "game/flow/flow_services.h"
#include "game/flow/global_controller.h"
#include "game/flow/stage_controller_3d.h"
#include "game/flow/success_event.h"
#include "game/services/sound_controller.h"

namespace game {

namespace {

bool Holds(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The first unlocked entry of the list whose ID the player does not own yet.
bool AnyUnownedUnlocked(const std::vector<ShopItemData>& items, const std::vector<int>& owned) {
    // Yields whether such an entry exists, not the entry itself; an empty list gives false, and
    // the search stops at the first match.
    return std::any_of(items.begin(), items.end(), [&](const ShopItemData& item) {
        return item.IsUnlocked() && !Holds(owned, item.ID);
    });
}

// Adds the unlocked entries of the list to `seen`; true when one was new.
bool NoteUnlocked(const std::vector<ShopItemData>& items, std::vector<int>& seen) {
    bool added = false;
    // The check runs against the list as it grows, so an ID that occurs twice in the catalogue is
    // added once. With `seen` {1, 2} and unlocked items 2, 3, 3 the list becomes {1, 2, 3} and the
    // result is true; a second run adds nothing and returns false.
    for (const ShopItemData& item : items)
        if (item.IsUnlocked() && !Holds(seen, item.ID)) {
            seen.push_back(item.ID);
            added = true;
        }
    return added;
}

}  // namespace

// Without a controller the UI behaves as the game does without it: no stage controller gives no
// stars, no global controller no joystick mode and no store or link, no sound controller no
// click and nothing to mute.

bool UiServices::IsUsingJoystick() {
    GlobalController* global = GlobalController::Instance();
    return global && global->IsUsingJoystick;
}

bool UiServices::InPlay() {
    StageController3D* stage = StageController3D::Instance();
    return stage && stage->CurrentStage == StageScreen::InGame && !stage->IsOver;
}

void UiServices::RestartLevel() {
    if (StageController3D* stage = StageController3D::Instance()) stage->Restart();
}

int UiServices::ProgressStars(float ratio) {
    StageController3D* stage = StageController3D::Instance();
    return stage ? stage->GetCurrentProgressStars(ratio) : 0;
}

// An empty optional means there is no saved data to read, which a caller can tell apart from a
// real balance of 0.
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

void UiServices::NoteUnlockedItemsSeen() {
    AssetController* assets = AssetController::Instance();
    DataController* data = DataController::Instance();
    if (!assets || !data) return;
    // Both calls are made before the results are combined. Written as one `||` expression, a new
    // skin would skip the weapons, and their IDs would stay unnoted until a later call.
    bool skins = NoteUnlocked(assets->ListSkinItemData, data->Data.SkinIDs);
    bool weapons = NoteUnlocked(assets->ListWeaponItemData, data->Data.WeaponIDs);
    if (skins || weapons) data->SaveData();
}

void UiServices::PlayButtonSound(platform::AudioClip* clip) {
    SoundController* sound = SoundController::Instance();
    // The controller must be checked before its SfxButton is read as the fallback. PlaySound then
    // checks the chosen clip, so an unset SfxButton plays nothing.
    if (sound) PlaySound(clip ? clip : sound->SfxButton.get());
}

void UiServices::PlaySound(platform::AudioClip* clip) {
    SoundController* sound = SoundController::Instance();
    if (sound && clip) sound->PlaySingle(clip, 1, false, 1);
}

void UiServices::SetSoundOn(bool on) {
    if (SoundController* sound = SoundController::Instance()) sound->SetSoundOn(on);
}

void UiServices::ShowBanner() {
    if (GlobalController* global = GlobalController::Instance()) global->ShowBanner();
}

void UiServices::HideBanner() {
    if (GlobalController* global = GlobalController::Instance()) global->HideBanner();
}

void UiServices::PurchaseNoAds(std::function<void()> onSuccess,
                               std::function<void(const std::string&)> onFailed) {
    GlobalController* global = GlobalController::Instance();
    // Without a global controller neither callback runs, so a caller must not wait for an answer
    // before it lets the player go on.
    if (!global) return;
    SuccessEvent bought;
    bought.AddListener(std::move(onSuccess));
    global->PurchaseNoAds(std::move(bought), std::move(onFailed));
}

void UiServices::SetNoAdsBought() {
    DataController* data = DataController::Instance();
    if (!data) return;
    // The flag lives in Stats rather than Data, so it is SaveStats that has to follow; SaveData is
    // the call for the coin, level and ID lists.
    data->Stats.NoAds = true;
    data->SaveStats();
}

void UiServices::RateGame() {
    if (GlobalController* global = GlobalController::Instance()) global->RateGame();
}

void UiServices::LikePageFacebook() {
    if (GlobalController* global = GlobalController::Instance()) global->LikePageFacebook(nullptr);
}

void UiServices::RestorePurchase() {
    if (GlobalController* global = GlobalController::Instance()) global->RestorePurchase({});
}

void UiServices::ShowRewardedVideo(std::function<void()> reward) {
    GlobalController* global = GlobalController::Instance();
    if (!global) return;
    SuccessEvent earned;
    // The promise of a single reward rests on PayOnce: the event carries just this wrapped
    // listener, never the bare callback.
    earned.AddListener(PayOnce(std::move(reward)));
    global->ShowRewardedVideo(std::move(earned));
}

void UiServices::EquipOnImposters(const ShopItemData& item) {
    if (StageController3D* stage = StageController3D::Instance())
        stage->SetCharacterSkinOrWeapon(item);
}

void UiServices::LogClickShopCoin() {
    analytics::LogClickShopCoin();
}

}  // namespace game
