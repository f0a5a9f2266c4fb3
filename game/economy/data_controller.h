#pragma once
#include <string>

#include "game/economy/game_data.h"
#include "game/economy/game_stats.h"
#include "game/economy/pref_keys.h"
#include "platform/core/component.h"

namespace game {

// Keeps the player's progress between runs in the preference store, and loads the stored
// settings into GlobalController. One instance, on the persistent object, created after the
// catalogue (AssetController), whose entries take the saved unlock progress.
class DataController : public platform::Behaviour {
public:
    static DataController* Instance() { return instance.get(); }

    GameData Data;  // changed in place by its owners, who then call SaveData
    GameStats Stats;
    int RateCancel = 0;
    std::string LastLogin;  // as read at start

    template <class V>
    void Fields(V& v) {
        Behaviour::Fields(v);
    }
    void Awake() override;
    void OnDestroy() override;

    // Reads records, markers and settings, applying migrations and the daily login.
    void LoadData();
    // Writes the whole record under its key and flushes the store.
    void SaveData();
    void SaveStats();
    // Puts the player at this level, the unlock track's position just past the items the levels
    // before it have reached, as if they had been played (a start at a chosen level).
    void StartAtLevel(int level);
    // True once a run: the first time saves wait in memory for a store that cannot take them,
    // when the player is to be told.
    bool TakeStorageNotice();

private:
    static inline platform::Ref<DataController> instance;
    const std::string dataName = PrefKeys::DataName;
    const std::string statsName = PrefKeys::StatsName;
    const std::string dataReset = PrefKeys::DataReset;
    bool storageNoticeTaken = false;

    // True when a reset set a saved game aside.
    bool LoadGameData(bool reset);
    void CopyProgressIntoCatalogue();
    void WearKnownItems();
    // True when it lowered the level.
    bool CapLevel();
    void FollowUnlockTrack();
    int LastTrackItemPassed() const;
    void LoadStats();
    void LoadSettings();
    void CountDailyLogin();
};

}  // namespace game
