/*
 * Checks what a start of the game makes of the preference store it finds, and what a save writes
 * back. Most tests loop over cases: wipe the store, write markers and a saved game, call Start(),
 * then compare the loaded data, the stored keys and the logged errors. The reset marker matters
 * throughout: unless it is stored as 0, Start() begins a fresh game and the prepared record is not
 * loaded. A second Start() in many tests shows that a correction was itself saved and is not
 * applied twice.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

#include "economy_fixture.h"
#include "game/economy/calendar.h"
#include "game/economy/pref_keys.h"
#include "platform/core/event_log.h"
#include "platform/prefs/json_record.h"

using namespace game;
using platform::Prefs;

namespace {

// Dates are made relative to the current day, so the login cases hold whenever the tests run; a
// negative number lies in the past.
std::string DaysFromToday(int days) {
    return Calendar::Format(Calendar::Today() + std::chrono::days{days});
}

// Writes the record in the same JSON form a save uses. It has to come before Start(), which is
// when the record is read.
void StoreGame(const GameData& data) {
    Prefs::SetString(PrefKeys::DataName, platform::ToJson(data));
}

GameData GameWithCoins(int coins) {
    GameData data;
    data.Coin = coins;
    return data;
}

}  // namespace

// Writes a row as another program (or a damaged store) may have left it: any type tag, any value.
void EconomyTest::StoreRow(const std::string& key, const std::string& typeAndValue) {
    // Opens a second connection to the file and so bypasses the type tags that Prefs would write.
    // The second argument is pasted in as SQL and must bring its own quotes: 'int', 'yes' fills
    // the type and value columns. Start() reopens the store, so the new row is read from the file.
    sqlite3* db = nullptr;
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_EQ(sqlite3_open((dataFolder / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    std::string sql = "INSERT OR REPLACE INTO prefs VALUES ('" + key + "', " + typeAndValue + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

namespace {}  // namespace

TEST_F(EconomyTest, FirstStartBeginsFreshAndWritesOnlyMarkersAndTheLoginDate) {
    DataController* store = Start();
    ASSERT_EQ(DataController::Instance(), store);
    const GameData& d = store->Data;
    EXPECT_EQ(d.Coin, 0);
    EXPECT_EQ(d.Level, 0);
    EXPECT_EQ(d.LastUnlockItemByLevel, -1);
    EXPECT_EQ(d.SkinIDs, std::vector<int>{0});
    EXPECT_EQ(d.SkinUnlockProgress, std::vector<int>(4, 0));  // skin IDs 0 to 3
    EXPECT_EQ(d.WeaponUnlockProgress, std::vector<int>(3, 0));
    EXPECT_FALSE(store->Stats.NoAds);
    // The default of 9 tells a stored 0 from a missing key, so this also proves that the marker
    // was written.
    EXPECT_EQ(Prefs::GetInt(PrefKeys::DataReset, 9), 0);
    EXPECT_EQ(Prefs::GetInt(PrefKeys::LevelCapMigration, 9), 0);
    // The track is stored as the required levels of its items in order. Later starts compare it
    // with the current catalogue to tell whether a saved position still fits.
    EXPECT_EQ(Prefs::GetString(PrefKeys::UnlockTrack), "5,10,10,12");
    EXPECT_EQ(Prefs::GetString(PrefKeys::LastLogin), DaysFromToday(0));
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::LoginDay));
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::DataName));
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::StatsName));
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EconomyTest, ResetMarkerStartsAFreshGameOnceAndKeepsTheOldOneAside) {
    struct Case {
        const char* name;
        std::optional<std::string> marker;  // the row's type tag and value, as SQL
        int loadedCoin;
    };
    // A missing marker counts as raised, like a stored 1, so the saved 250 coins give way to 0. A
    // row that is present but badly tagged or unreadable counts as lowered instead, and the game
    // is kept.
    const Case cases[] = {
        {"absent", std::nullopt, 0},
        {"up", "'int', 1", 0},
        {"down", "'int', 0", 250},
        // One bad row never wipes the saved game: read by its value, or else taken as down.
        {"down, tagged as text", "'string', '0'", 250},
        {"down, tagged as float", "'float', 0.0", 250},
        {"unreadable", "'int', 'yes'", 250},
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        StoreGame(GameWithCoins(250));
        if (c.marker) StoreRow(PrefKeys::DataReset, *c.marker);
        EXPECT_EQ(Start()->Data.Coin, c.loadedCoin) << c.name;
        // Saved as it is applied: quitting from the home screen does not bring the old game back.
        EXPECT_EQ(Start()->Data.Coin, c.loadedCoin) << c.name << ", second start";
        // An expected coin count of 0 doubles as the sign that a reset took place, since the saved
        // game had 250. Only then may the old record turn up under this key, and it must be there
        // unchanged.
        const std::string aside = PrefKeys::DataName + ".before-reset";
        EXPECT_EQ(Prefs::HasKey(aside), c.loadedCoin == 0) << c.name;
        if (c.loadedCoin == 0) {
            EXPECT_EQ(Prefs::GetString(aside), platform::ToJson(GameWithCoins(250))) << c.name;
        }
    }
}

TEST_F(EconomyTest, ARecordRowTaggedAsANumberStillLoads) {
    Prefs::SetInt(PrefKeys::DataReset, 0);
    // The JSON can stand between single quotes because the record holds only numbers and lists,
    // with double quotes around its keys.
    StoreRow(PrefKeys::DataName, "'int', '" + platform::ToJson(GameWithCoins(250)) + "'");
    EXPECT_EQ(Start()->Data.Coin, 250);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(EconomyTest, LevelCapMigrationAppliesOnceAboveFifty) {
    // Level 73 without the marker becomes 51, and its track position goes back to -1. Level 50 is
    // left alone, while 51 keeps its level but still loses its position, so the limit is strictly
    // above 50. With the marker stored, 73 stays 73.
    struct Case {
        int level;
        bool markerAbsent;
        int level1, last1;
    };
    // The track of the small catalogue starts at level 5, so the cap points before its first item.
    for (Case c : {Case{73, true, 51, -1}, Case{50, true, 50, 3}, Case{51, true, 51, -1},
                   Case{73, false, 73, 3}}) {
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::DataReset, 0);
        // A stored 0 means the migration is behind this game; leaving the key out is what makes it
        // due.
        if (!c.markerAbsent) Prefs::SetInt(PrefKeys::LevelCapMigration, 0);
        GameData saved;
        saved.Level = c.level;
        saved.LastUnlockItemByLevel = 3;
        StoreGame(saved);
        DataController* store = Start();
        EXPECT_EQ(store->Data.Level, c.level1) << c.level;
        EXPECT_EQ(store->Data.LastUnlockItemByLevel, c.last1) << c.level;
        // The first start also stored the marker, so this one loads the capped level as an
        // ordinary save.
        EXPECT_EQ(Start()->Data.Level, c.level1) << "saved as it was applied";
    }
}

TEST_F(EconomyTest, ATrackPositionFromAnotherTrackMovesOntoThisOne) {
    // On a different or unrecorded track the position becomes the index of the last item whose
    // level is reached. At level 11 that is 5, 10 and 10 but not 12, so index 2; at level 6 only
    // the 5, so index 0; at level 3 none, so -1. On the same track the saved position stands, even
    // where the level alone would give another: 2 at level 6, 1 at level 20.
    struct Case {
        std::optional<std::string> savedTrack;
        int level, last, loaded;
    };
    // The small catalogue's track: levels 5, 10, 10 and 12.
    const Case cases[] = {
        {std::nullopt, 11, 0, 2},  // a save from before the track was recorded
        {"4,6,7", 6, 2, 0},        // the old track's third item is this one's first
        {"4,6,7", 3, 1, -1},       // ahead of this track: back to its start
        {"5,10,10,12", 6, 2, 2},   // the same track: an item bought ahead stays passed
        {"5,10,10,12", 20, 1, 1},  // the same track: kept as saved
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::DataReset, 0);
        if (c.savedTrack) Prefs::SetString(PrefKeys::UnlockTrack, *c.savedTrack);
        GameData saved;
        saved.Level = c.level;
        saved.LastUnlockItemByLevel = c.last;
        StoreGame(saved);
        DataController* store = Start();
        std::string name = c.savedTrack.value_or("(none)") + " at " + std::to_string(c.level);
        EXPECT_EQ(store->Data.LastUnlockItemByLevel, c.loaded) << name;
        // The current track has to be stored along with the moved position; otherwise the next
        // start would take the position for one on the old track and move it again.
        EXPECT_EQ(Prefs::GetString(PrefKeys::UnlockTrack), "5,10,10,12") << name;
        EXPECT_EQ(Start()->Data.LastUnlockItemByLevel, c.loaded) << name << ": saved";
    }
}

TEST_F(EconomyTest, SavedProgressFollowsTheCatalogueAndNeverShrinks) {
    struct Case {
        std::vector<int> saved, loaded;
    };
    // A short list is filled with zeros up to the four skins of the small catalogue. A longer one
    // keeps its 7 and 9 for IDs 4 and 5, which this catalogue lacks, so that progress is still
    // there if those skins return.
    for (const Case& c : {Case{{0, 0, 2}, {0, 0, 2, 0}}, Case{{}, {0, 0, 0, 0}},
                          Case{{0, 0, 1, 0, 7, 9}, {0, 0, 1, 0, 7, 9}}}) {
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::DataReset, 0);
        GameData saved;
        saved.SkinUnlockProgress = c.saved;
        StoreGame(saved);
        DataController* store = Start();
        EXPECT_EQ(store->Data.SkinUnlockProgress, c.loaded);
        // Progress is indexed by skin ID, so the item must report the third entry of the list.
        EXPECT_EQ(Assets().SkinItems.at(2)->UCCurrent(), c.loaded[2]);
    }
}

TEST_F(EconomyTest, DailyLoginCountsOncePerDay) {
    struct Case {
        std::optional<std::string> lastLogin;
        std::optional<int> loginDay;
        bool shown;
        int storedDay;  // -1: still absent
        std::string storedLogin;
    };
    const std::string today = DaysFromToday(0);
    // A login on a later day moves the day on by one within a cycle of seven: 6 becomes 0, and
    // three days away still turn 2 into 3, not 5. A missing day counts as -1 and becomes 0. The
    // largest int leaves 1 when divided by 7 and so gives 2, without overflowing. A date of today
    // or later changes nothing and marks the daily as shown.
    const Case cases[] = {
        {std::nullopt, std::nullopt, false, -1, today},  // first start ever
        {today, 3, true, 3, today},
        {DaysFromToday(-1), 6, false, 0, today},
        {DaysFromToday(-3), 2, false, 3, today},
        {DaysFromToday(-1), std::nullopt, false, 0, today},
        {DaysFromToday(2), 4, true, 4, DaysFromToday(2)},  // a clock set back
        {"yesterday", 4, false, 4, today},                 // unreadable: counted from today
        {DaysFromToday(-1), std::numeric_limits<int>::max(), false, 2, today},  // a damaged day
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        if (c.lastLogin) Prefs::SetString(PrefKeys::LastLogin, *c.lastLogin);
        if (c.loginDay) Prefs::SetInt(PrefKeys::LoginDay, *c.loginDay);
        DataController* store = Start();
        std::string name = c.lastLogin.value_or("(absent)");
        EXPECT_EQ(GlobalController::IsDailyShown, c.shown) << name;
        EXPECT_EQ(Prefs::GetInt(PrefKeys::LoginDay, -1), c.storedDay) << name;
        EXPECT_EQ(Prefs::GetString(PrefKeys::LastLogin), c.storedLogin) << name;
        // The static and LastLogin below keep what was read before the start updated the store, so
        // they are compared with the case's input and not with the stored result.
        EXPECT_EQ(GlobalController::LoginDay, c.loginDay.value_or(-1)) << "the value read at start";
        EXPECT_EQ(store->LastLogin, c.lastLogin.value_or("")) << name;
    }
}

TEST_F(EconomyTest, SettingsComeFromTheStore) {
    DataController* store = Start();
    // Start() sets these statics to false beforehand, so true here can only come from the defaults
    // used for missing keys.
    EXPECT_TRUE(GlobalController::IsHapticOn);
    EXPECT_TRUE(GlobalController::IsSoundOn);
    EXPECT_FALSE(GlobalController::IsRated);
    EXPECT_FALSE(GlobalController::IsTutDone);
    EXPECT_EQ(store->RateCancel, 0);

    Prefs::SetInt(PrefKeys::IsVibrationOn, 0);  // as the haptic toggle stores it
    Prefs::SetInt(PrefKeys::RateUs, 1);
    Prefs::SetInt(PrefKeys::TutDone, 1);
    Prefs::SetInt(PrefKeys::CancelRateUs, 1);
    store = Start();
    EXPECT_FALSE(GlobalController::IsHapticOn);
    // No sound key was written, so sound staying on shows that the two switches are stored apart.
    EXPECT_TRUE(GlobalController::IsSoundOn);
    EXPECT_TRUE(GlobalController::IsRated);
    EXPECT_TRUE(GlobalController::IsTutDone);
    EXPECT_EQ(store->RateCancel, 1);
}

TEST_F(EconomyTest, SavesWriteWholeRecordsAndTellTheEventStream) {
    std::string events = (dataFolder / "events.jsonl").string();
    // Opened before the start, so that a save made by the start itself would show up as an extra
    // line below.
    ASSERT_TRUE(platform::EventLog::Open(events));
    DataController* store = Start();
    store->SaveStats();
    store->Data.Coin = 40;
    store->Data.Level = 3;
    store->SaveData();
    // Closed before the file is read back, so that both lines have been written out.
    platform::EventLog::Close();

    // The exact text is compared because the key names are the format of players' saved games:
    // renaming a field would make older saves lose its value.
    EXPECT_EQ(Prefs::GetString(PrefKeys::StatsName),
              R"({"NoAds":false,"GamePlayCount":0,"TotalScore":0})");
    EXPECT_EQ(Prefs::GetString(PrefKeys::DataName),
              R"({"ChestKey":0,"Coin":40,"BestScore":0,"Level":3,"SkinID":0,"WeaponID":0,)"
              R"("LastUnlockItemByLevel":-1,"SkinIDs":[0],"SkinUnlockProgress":[0,0,0,0],)"
              R"("WeaponIDs":[],"WeaponUnlockProgress":[0,0,0]})");
    std::ifstream in(events);
    std::stringstream lines;
    lines << in.rdbuf();
    EXPECT_EQ(lines.str(),
              "{\"event\":\"saved\",\"record\":\"stats\",\"time\":0.0}\n"
              "{\"event\":\"saved\",\"record\":\"data\",\"time\":0.0}\n");

    // The first start lowered the reset marker, so this one loads the saved game instead of
    // beginning afresh.
    store = Start();
    EXPECT_EQ(store->Data.Coin, 40);
    EXPECT_EQ(store->Data.Level, 3);
}

TEST_F(EconomyTest, UnreadableRecordIsKeptAsideBeforeAnythingOverwritesIt) {
    struct Case {
        std::string text;
        bool keptAside;
        int coin, level;  // what the run starts with
    };
    // Text that is cut short or is no object gives a wholly fresh game. One field of the wrong
    // type falls back alone: Coin becomes 0 while Level still loads as 7, yet the full text is
    // kept aside because a save would drop the old coin value.
    const Case cases[] = {
        {"{\"Coin\":1200,\"Lev", true, 0, 0},                     // cut short
        {"[1200, 7]", true, 0, 0},                                // no object
        {R"({"Coin":"1200","Level":7})", true, 0, 7},             // a field of the wrong type
        {R"({"Coin":1200,"Level":7,"Gems":3})", false, 1200, 7},  // an unknown key is fine
    };
    for (const Case& c : cases) {
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::DataReset, 0);
        Prefs::SetString(PrefKeys::DataName, c.text);
        errors.clear();
        DataController* store = Start();
        EXPECT_EQ(store->Data.Coin, c.coin) << c.text;
        EXPECT_EQ(store->Data.Level, c.level) << c.text;
        const std::string backup = PrefKeys::DataName + ".unreadable";
        EXPECT_EQ(Prefs::HasKey(backup), c.keptAside) << c.text;
        EXPECT_EQ(Logged(backup), c.keptAside) << c.text;
        if (!c.keptAside) continue;
        // The save replaces the damaged record, after which the backup is the only copy of the
        // original text.
        store->SaveData();
        EXPECT_EQ(Prefs::GetString(backup), c.text);
    }

    // A second unreadable text goes beside the first, not over it; the same text read at
    // every start is kept once.
    Prefs::SetString(PrefKeys::DataName, "first");
    // The last case above left no backup behind, so this text takes the plain name without a
    // number.
    Start();
    Prefs::SetString(PrefKeys::DataName, "second");
    Prefs::SetString(PrefKeys::StatsName, "{\"NoAds\":tru");
    Start();
    // Nothing was saved in between, so this start meets the same two damaged texts again. It must
    // recognise them among the backups, or a .3 and a second stats copy would appear.
    Start();
    EXPECT_EQ(Prefs::GetString(PrefKeys::DataName + ".unreadable"), "first");
    EXPECT_EQ(Prefs::GetString(PrefKeys::DataName + ".unreadable.2"), "second");
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::DataName + ".unreadable.3"));
    EXPECT_EQ(Prefs::GetString(PrefKeys::StatsName + ".unreadable"), "{\"NoAds\":tru");
    EXPECT_FALSE(Prefs::HasKey(PrefKeys::StatsName + ".unreadable.2"));
}

TEST_F(EconomyTest, AnUnknownEquippedItemFallsBackToTheFirstRunsItem) {
    struct Case {
        int skin, weapon;
        const char* logged;  // the field named, if any
    };
    // The small catalogue has skins 0 to 3 and weapons 0 to 2.
    for (Case c : {Case{99, 1, "SkinID"}, Case{-1, 1, "SkinID"}, Case{2, 99, "WeaponID"},
                   Case{2, -1, "WeaponID"}, Case{3, 2, nullptr}}) {
        Prefs::DeleteAll();
        Prefs::SetInt(PrefKeys::DataReset, 0);
        GameData saved;
        saved.SkinID = c.skin;
        saved.WeaponID = c.weapon;
        StoreGame(saved);
        errors.clear();
        DataController* store = Start();
        std::string name = std::to_string(c.skin) + "/" + std::to_string(c.weapon);
        // Each field is judged on its own: 99/1 loads as 0/1 and 2/99 as 2/0, so one bad ID does
        // not cost the player the other item.
        bool skinKnown = c.skin >= 0 && c.skin <= 3, weaponKnown = c.weapon >= 0 && c.weapon <= 2;
        EXPECT_EQ(store->Data.SkinID, skinKnown ? c.skin : 0) << name;
        EXPECT_EQ(store->Data.WeaponID, weaponKnown ? c.weapon : 0) << name;
        // Exactly one line for a bad ID and none for a good pair, so an extra complaint about the
        // valid field would fail here.
        EXPECT_EQ(errors.size(), c.logged ? 1u : 0u) << name;
        // The last case has no name to look for, and building a std::string from a null pointer is
        // undefined.
        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << name;
        }
    }
}
