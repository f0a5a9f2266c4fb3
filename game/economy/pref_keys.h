#pragma once
#include <string>

#include "game/flow/constants.h"
#include "platform/prefs/prefs.h"

namespace game {

// Every key the game keeps in the preference store. The texts are what players' stores hold:
// never change them.
struct PrefKeys {
    static inline const std::string DataName = Constants::PackageName + ".gamedata";    // GameData
    static inline const std::string StatsName = Constants::PackageName + ".gamestats";  // GameStats
    // 1 (or absent): the saved GameData is ignored once (kept under DataName + ResetSuffix),
    // then 0. A marker that cannot be read is taken as 0.
    static inline const std::string DataReset = "Data1130020621";
    // 1 (or absent): a saved level above 50 is capped at 51 once, then 0; unreadable: 0.
    static inline const std::string LevelCapMigration = "Data210729170521";
    // The required levels of the level-unlock track the saved track position was written
    // against ("3,5,7"): when the catalogue's track differs, the position is moved onto it.
    static inline const std::string UnlockTrack = "UnlockTrack";
    static inline const std::string CancelRateUs = "CancelRateUs";
    static inline const std::string RateUs = "RateUs";
    static inline const std::string RateGame = "RateGame";  // the rating page was opened
    static inline const std::string TutDone = "TutDone";
    static inline const std::string TutFinish = "TutFinish";  // the tap tutorial was dismissed
    static inline const std::string IsVibrationOn = "IsVibrationOn";
    static inline const std::string IsSoundOn = "IsSoundOn";
    static inline const std::string LoginDay = "LoginDay";    // 0 to 6
    static inline const std::string LastLogin = "LastLogin";  // date of the last counted login
    static inline const std::string Logged = "Logged";        // signed in to the leaderboard once
    // Where an unreadable saved record (or value) is kept rather than overwritten: record key +
    // this, then + ".2", ".3", ... when that one holds another text.
    static inline const std::string UnreadableSuffix = platform::Prefs::UnreadableSuffix;
    // Where the one-time reset keeps the saved game it sets aside, numbered the same way.
    static inline const std::string ResetSuffix = ".before-reset";
};

}  // namespace game
