#include "game/economy/data_controller.h"

#include "game/economy/asset_controller.h"
#include "game/economy/calendar.h"
#include "game/economy/saved_record.h"
#include "game/economy/test_mode.h"
#include "game/flow/global_controller.h"
#include "platform/core/debug.h"
#include "platform/prefs/prefs.h"

namespace game {

using platform::Debug;
using platform::Prefs;

void DataController::Awake() {
    if (instance && instance.get() != this) return;  // a copy of the persistent object
    instance = this;
    LoadData();
}

void DataController::OnDestroy() {
    if (instance.get() == this) instance = nullptr;
}

namespace {

// A one-time marker is up when absent or 1. A stored value that cannot be read counts as down:
// one damaged row must not wipe the saved game.
bool MarkerUp(const std::string& key) {
    return Prefs::GetInt(key, Prefs::HasKey(key) ? 0 : 1) == 1;
}

}  // namespace

void DataController::LoadData() {
    bool reset = MarkerUp(dataReset);
    bool capLevel = MarkerUp(PrefKeys::LevelCapMigration);
    bool setAside = LoadGameData(reset);
    CopyProgressIntoCatalogue();
    WearKnownItems();
    FollowUnlockTrack();
    bool capped = capLevel && CapLevel();
    // The record a one-time change made is saved before its marker goes down, so that a run
    // ending before the next save cannot bring the old record back.
    if (setAside || capped) SaveData();
    Prefs::SetInt(dataReset, 0);
    Prefs::SetInt(PrefKeys::LevelCapMigration, 0);
    LoadStats();
    LoadSettings();
    CountDailyLogin();
    if (ForTestingOn()) Data.Coin = 10000;  // in memory; saved with the next save
}

void DataController::SaveData() {
    SavedRecord::Save(dataName, Data, "data");
}

void DataController::SaveStats() {
    SavedRecord::Save(statsName, Stats, "stats");
}

bool DataController::LoadGameData(bool reset) {
    if (!reset) {
        SavedRecord::Load(dataName, Data);
        return false;
    }
    Data = GameData{};
    if (Prefs::GetString(dataName).empty()) return false;
    std::string copy = Prefs::KeepCopy(dataName, PrefKeys::ResetSuffix);
    Debug::Log(
        "DataController: the one-time reset starts a fresh game; the saved one is kept "
        "under " +
        copy);
    return true;
}

void DataController::CopyProgressIntoCatalogue() {
    AssetController* assets = AssetController::Instance();
    if (!assets) {
        Debug::LogError("DataController: no item catalogue, so no unlock progress is shown");
        return;
    }
    // A grown catalogue adds zeros; a longer saved list keeps its entries.
    auto grow = [](std::vector<int>& progress, size_t count) {
        if (progress.size() < count) progress.resize(count, 0);
    };
    grow(Data.SkinUnlockProgress, assets->ListSkinSprites.size());
    grow(Data.WeaponUnlockProgress, assets->ListWeaponSprites.size());
    for (size_t id = 0; id < Data.SkinUnlockProgress.size(); ++id)
        assets->UpdateSkinItemUC(static_cast<int>(id), Data.SkinUnlockProgress[id], false);
    for (size_t id = 0; id < Data.WeaponUnlockProgress.size(); ++id)
        assets->UpdateWeaponItemUC(static_cast<int>(id), Data.WeaponUnlockProgress[id], false);
}

// An equipped id the catalogue does not have (a damaged record, a removed item) would leave the
// imposter in whatever its template wears: the first run's item is worn instead. A catalogue
// without items of that kind (unreadable) changes nothing.
void DataController::WearKnownItems() {
    AssetController* assets = AssetController::Instance();
    if (!assets) return;
    auto check = [this](int& id, int fallback, const auto& items, const char* field) {
        if (items.empty() || items.contains(id)) return;
        Debug::LogError("DataController: " + dataName + " field " + field + " names no item (" +
                        std::to_string(id) + "); wearing " + std::to_string(fallback) + " instead");
        id = fallback;
    };
    const GameData fresh;
    check(Data.SkinID, fresh.SkinID, assets->SkinItems, "SkinID");
    check(Data.WeaponID, fresh.WeaponID, assets->WeaponItems, "WeaponID");
}

bool DataController::CapLevel() {
    if (Data.Level <= 50) return false;
    Data.Level = 51;
    AssetController* assets = AssetController::Instance();
    if (!assets) return true;
    const auto& track = assets->ListItemsToUnlock;
    for (size_t i = 0; i < track.size(); ++i) {
        if (track[i]->LevelLimit <= Data.Level) {
            Data.LastUnlockItemByLevel = static_cast<int>(i) - 1;
            break;
        }
    }
    return true;
}

// The track position is an index into the track, so it means another item once the catalogue's
// track changes. A save from another track is placed after the last item whose level the saved
// level has passed; items bought meanwhile are passed again at the next level's end.
void DataController::FollowUnlockTrack() {
    AssetController* assets = AssetController::Instance();
    if (!assets) return;
    std::string levels;
    for (const ShopItemData* item : assets->ListItemsToUnlock)
        levels += (levels.empty() ? "" : ",") + std::to_string(item->LevelLimit);
    if (Prefs::HasKey(PrefKeys::UnlockTrack) && Prefs::GetString(PrefKeys::UnlockTrack) == levels)
        return;
    int reached = LastTrackItemPassed();
    if (reached != Data.LastUnlockItemByLevel) {
        Debug::Log("DataController: the unlock track changed; its position moves from " +
                   std::to_string(Data.LastUnlockItemByLevel) + " to " + std::to_string(reached));
        Data.LastUnlockItemByLevel = reached;
        SaveData();
    }
    Prefs::SetString(PrefKeys::UnlockTrack, levels);
}

int DataController::LastTrackItemPassed() const {
    int passed = -1;
    if (const AssetController* assets = AssetController::Instance())
        for (const ShopItemData* item : assets->ListItemsToUnlock)
            if (item->LevelLimit < Data.Level) ++passed;
    return passed;
}

void DataController::StartAtLevel(int level) {
    Data.Level = level;
    Data.LastUnlockItemByLevel = LastTrackItemPassed();
    SaveData();
}

bool DataController::TakeStorageNotice() {
    if (storageNoticeTaken || !Prefs::hasUnsavedChanges()) return false;
    storageNoticeTaken = true;
    return true;
}

void DataController::LoadStats() {
    SavedRecord::Load(statsName, Stats);
}

void DataController::LoadSettings() {
    RateCancel = Prefs::GetInt(PrefKeys::CancelRateUs, 0);
    GlobalController::IsRated = Prefs::GetInt(PrefKeys::RateUs, 0) == 1;
    GlobalController::IsTutDone = Prefs::GetInt(PrefKeys::TutDone, 0) == 1;
    GlobalController::IsHapticOn = Prefs::GetInt(PrefKeys::IsVibrationOn, 1) == 1;
    GlobalController::IsSoundOn = Prefs::GetInt(PrefKeys::IsSoundOn, 1) == 1;
    GlobalController::LoginDay = Prefs::GetInt(PrefKeys::LoginDay, -1);
}

void DataController::CountDailyLogin() {
    LastLogin = Prefs::GetString(PrefKeys::LastLogin, "");
    Calendar::Day today = Calendar::Today();
    if (LastLogin.empty()) {
        Prefs::SetString(PrefKeys::LastLogin, Calendar::Format(today));
        return;
    }
    auto last = Calendar::Parse(LastLogin);
    if (!last) {
        Debug::LogError("DataController: the last login \"" + LastLogin +
                        "\" is no date; counting logins from today");
        Prefs::SetString(PrefKeys::LastLogin, Calendar::Format(today));
        return;
    }
    if ((today - *last).count() < 1) {  // today already, or a date in the future
        GlobalController::IsDailyShown = true;
        return;
    }
    GlobalController::IsDailyShown = false;
    // The static keeps the value read at start until the next start. Reduced before the step,
    // so that a damaged stored day (any int) cannot overflow.
    int next = (GlobalController::LoginDay % 7 + 8) % 7;
    Prefs::SetInt(PrefKeys::LoginDay, next);
    Prefs::SetString(PrefKeys::LastLogin, Calendar::Format(today));
}

}  // namespace game
